/*
 * Sends every message box through one replaceable Apresentador: mostra, and the mostra/pergunta
 * shortcuts built on it, call whichever presenter defineApresentador last installed, or a built-in
 * QMessageBox one when none is. Gravador appends each message it gets to mostradas and answers
 * from a queue of preset replies, so boxes can be answered without a window.
 */
#include "CaixaMensagem.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace Caixa {

namespace {

class ApresentadorQt : public Apresentador
{
public:
    Resposta apresenta(const Mensagem& m) override
    {
        QMessageBox box(icone(m.icone), m.tituloMostrado(), m.texto, QMessageBox::NoButton,
                        QApplication::activeWindow());
        if (m.botoes == Botoes::SimNao) {
            QPushButton* sim = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
            QPushButton* nao = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
            box.setDefaultButton(m.padrao == Resposta::Sim ? sim : nao);
            box.setEscapeButton(nao);
            box.exec();
            return box.clickedButton() == sim ? Resposta::Sim : Resposta::Nao;
        }
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.exec();
        return Resposta::Ok;
    }

private:
    static QMessageBox::Icon icone(Icone i)
    {
        switch (i) {
        case Icone::Critico:
            return QMessageBox::Critical;
        case Icone::Exclamacao:
            return QMessageBox::Warning;
        case Icone::Informacao:
            return QMessageBox::Information;
        case Icone::Pergunta:
            return QMessageBox::Question;
        case Icone::Nenhum:
            break;
        }
        return QMessageBox::NoIcon;
    }
};

// Not owned: the caller keeps the presenter alive while it is installed, and passing nullptr
// brings back the built-in one.
Apresentador* g_apresentador = nullptr;

Apresentador& atual()
{
    // One built-in presenter for the whole program, created the first time atual() is called.
    static ApresentadorQt padrao;
    return g_apresentador ? *g_apresentador : padrao;
}

} // namespace

void defineApresentador(Apresentador* apresentador)
{
    g_apresentador = apresentador;
}

Resposta mostra(const Mensagem& mensagem)
{
    return atual().apresenta(mensagem);
}

Resposta mostra(const QString& titulo, const QString& texto, Icone icone)
{
    return mostra(Mensagem{titulo, texto, icone, Botoes::Ok, Resposta::Ok});
}

Resposta pergunta(const QString& titulo, const QString& texto, Icone icone)
{
    // Questions default to Nao: that is the default button in the Qt box and Gravador's answer
    // once its queue is empty.
    return mostra(Mensagem{titulo, texto, icone, Botoes::SimNao, Resposta::Nao});
}

Resposta Gravador::apresenta(const Mensagem& mensagem)
{
    mostradas.append(mensagem);
    // Preset replies are used in order, one per box; when they run out an OK box gets Ok and a
    // yes/no one gets its padrao.
    if (!m_respostas.isEmpty())
        return m_respostas.takeFirst();
    return mensagem.botoes == Botoes::Ok ? Resposta::Ok : mensagem.padrao;
}

} // namespace Caixa
