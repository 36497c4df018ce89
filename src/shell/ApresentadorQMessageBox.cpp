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

} // namespace

Caixa::Resposta ApresentadorQMessageBox::apresenta(const Caixa::Mensagem& m)
{
    QMessageBox box(icone(m.icone), m.tituloMostrado(), m.texto, QMessageBox::NoButton, QApplication::activeWindow());
    if (m.botoes == Caixa::Botoes::SimNao) {
        QPushButton* sim = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
        QPushButton* nao = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
        box.setDefaultButton(m.padrao == Caixa::Resposta::Sim ? sim : nao);
        box.setEscapeButton(nao);
        box.exec();
        return box.clickedButton() == sim ? Caixa::Resposta::Sim : Caixa::Resposta::Nao;
    }
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
    return Caixa::Resposta::Ok;
}
