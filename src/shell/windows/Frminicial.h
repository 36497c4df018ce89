#pragma once

#include "shell/windows/BannerRotativo.h"

#include <QMainWindow>

#include <functional>

class QLabel;
class QTimer;

// The program's main window after login: the picture with the banner line,
// the logged-in user in the status bar, and the menu that opens the entry
// editor or ends the program. Closing it ends the program at once.
class Frminicial : public QMainWindow
{
    Q_OBJECT

public:
    explicit Frminicial(QWidget* parent = nullptr);

    // The load step: the user in the status bar (from usuarioLogado), the
    // banner text from the settings, the banner timer running. Run again
    // at each login, so a new user is named.
    void Carrega();

    // Where "&Lançamentos" gets the entry editor to show: the one loaded
    // hidden at login, or a new one after the user closed it.
    using FonteEditor = std::function<QWidget*()>;
    void defineEditor(FonteEditor fonte) { m_editor = std::move(fonte); }

    QString textoBanner() const;
    QString textoStatus() const;

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void mnumembros_Click();
    void mnusair_Click();
    void Timer3_Timer();

    BannerRotativo m_banner;
    QLabel* m_Label3;
    QLabel* m_painelStatus;
    QTimer* m_Timer3;
    FonteEditor m_editor;
};
