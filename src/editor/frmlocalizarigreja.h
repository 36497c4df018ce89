#pragma once

#include "editor/BuscaCongregacoes.h"

#include <QDialog>
#include <QList>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// " Localizar Congregações": searches the local congregations by a piece of
// their name and hands the chosen one back ("OK" or a double-click).
class frmlocalizarigreja : public QDialog
{
    Q_OBJECT

public:
    // `busca` stays with the caller and must outlive the dialog.
    explicit frmlocalizarigreja(BuscaCongregacoes* busca, QWidget* parent = nullptr);

    // The congregation chosen when the dialog was accepted.
    std::optional<Congregacao> escolhida() const { return m_escolhida; }

    // Runs the search for the text in the name box.
    void Localizar();

private:
    void confirma();

    BuscaCongregacoes* m_busca;
    QList<Congregacao> m_resultados;
    std::optional<Congregacao> m_escolhida;
    QLineEdit* m_nome;
    QPushButton* m_localizar;
    QTreeWidget* m_lista;
    QLabel* m_mensagem;
};
