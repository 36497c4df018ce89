/*
 * Turns a Caixa::Mensagem into a modal QMessageBox over the active window and maps the button
 * clicked back to a Caixa::Resposta. When m_silenciado is set nothing is shown and a fixed answer
 * comes back; otherwise the text first goes through comQuebras so one long word can still wrap.
 */
#include "shell/ApresentadorQMessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace
{

QMessageBox::Icon icone(Caixa::Icone i)
{
    switch (i) {
    case Caixa::Icone::Critico:
        return QMessageBox::Critical;
    case Caixa::Icone::Exclamacao:
        return QMessageBox::Warning;
    case Caixa::Icone::Informacao:
        return QMessageBox::Information;
    case Caixa::Icone::Pergunta:
        return QMessageBox::Question;
    case Caixa::Icone::Nenhum:
        break;
    }
    return QMessageBox::NoIcon;
}

// A typed text quoted in a message may be one long word: a break
// opportunity every few dozen characters keeps the box within the screen.
QString comQuebras(const QString& texto)
{
    // seguidos counts characters since the last blank; with 40, a run of 90 non-blank characters
    // gets a zero-width space before its 41st and 81st characters, the count restarting at 1 each
    // time.
    constexpr int maximo = 40;
    QString saida;
    saida.reserve(texto.size() + texto.size() / maximo);
    int seguidos = 0;
    for (const QChar c : texto) {
        seguidos = c.isSpace() ? 0 : seguidos + 1;
        if (seguidos > maximo) {
            saida += QChar(0x200B); // zero-width space
            seguidos = 1;
        }
        saida += c;
    }
    return saida;
}

} // namespace

Caixa::Resposta ApresentadorQMessageBox::apresenta(const Caixa::Mensagem& m)
{
    // Silenced, a yes/no question counts as refused and any other box as acknowledged, whatever
    // its padrao says.
    if (m_silenciado)
        return m.botoes == Caixa::Botoes::SimNao ? Caixa::Resposta::Nao : Caixa::Resposta::Ok;
    QMessageBox box(icone(m.icone), m.tituloMostrado(), comQuebras(m.texto), QMessageBox::NoButton,
                    QApplication::activeWindow());
    if (m.botoes == Caixa::Botoes::SimNao) {
        QPushButton* sim = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
        QPushButton* nao = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
        box.setDefaultButton(m.padrao == Caixa::Resposta::Sim ? sim : nao);
        box.setEscapeButton(nao);
        box.exec();
        // Anything but a click on Sim, Escape included, yields Nao.
        return box.clickedButton() == sim ? Caixa::Resposta::Sim : Caixa::Resposta::Nao;
    }
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
    return Caixa::Resposta::Ok;
}
