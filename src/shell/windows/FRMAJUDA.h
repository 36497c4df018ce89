#pragma once

#include <QDialog>

// The help desk window: whom to call or write for support. No behaviour of
// its own; the login window shows it modally and the user closes it.
class FRMAJUDA : public QDialog
{
public:
    explicit FRMAJUDA(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* evento) override;
};
