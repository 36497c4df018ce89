#pragma once

#include <QCloseEvent>
#include <QDialog>

// A dialog that cannot be closed while its request waits for the server:
// the wait runs on the dialog's own stack.
class DialogoComEspera : public QDialog
{
public:
    using QDialog::QDialog;

    void reject() override
    {
        if (!m_emEspera)
            QDialog::reject();
    }

protected:
    bool emEspera() const { return m_emEspera; }
    void defineEmEspera(bool emEspera) { m_emEspera = emEspera; }

    void closeEvent(QCloseEvent* evento) override
    {
        if (m_emEspera)
            evento->ignore();
        else
            QDialog::closeEvent(evento);
    }

private:
    bool m_emEspera = false;
};
