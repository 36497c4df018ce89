#pragma once

#include <QList>
#include <QString>

// Every message box of the program goes through here, so that tests can see
// caption, text, icon and buttons and give the answer without blocking.
namespace Caixa
{

enum class Icone { Nenhum, Critico, Exclamacao, Informacao, Pergunta };
enum class Botoes { Ok, SimNao };
enum class Resposta { Ok, Sim, Nao };

// The application's title, shown by a box without a caption of its own.
inline const QString tituloAplicacao = QStringLiteral("TramoOnline");

struct Mensagem {
    QString titulo; // empty: the application's title
    QString texto;
    Icone icone = Icone::Nenhum;
    Botoes botoes = Botoes::Ok;
    Resposta padrao = Resposta::Ok; // the default button

    QString tituloMostrado() const { return titulo.isEmpty() ? tituloAplicacao : titulo; }
};

class Apresentador
{
public:
    virtual ~Apresentador() = default;
    virtual Resposta apresenta(const Mensagem& mensagem) = 0;
};

// Shows a box and returns the answer.
Resposta mostra(const Mensagem& mensagem);
Resposta mostra(const QString& titulo, const QString& texto, Icone icone = Icone::Nenhum);
// Yes/No question with No as the default.
Resposta pergunta(const QString& titulo, const QString& texto, Icone icone = Icone::Pergunta);

// The presenter the program runs with (the window layer's message box),
// installed at start. Without one a box is only written to the log and
// answered with its default button. Ownership stays with the caller.
void defineApresentadorPadrao(Apresentador* apresentador);

// A presenter that takes over from the default one (tests); pass nullptr to
// go back to the default. Ownership stays with the caller.
void defineApresentador(Apresentador* apresentador);

// For tests: records every box and answers from a queue (the default button
// when the queue is empty), never blocking.
class Gravador : public Apresentador
{
public:
    Gravador() { defineApresentador(this); }
    ~Gravador() override { defineApresentador(nullptr); }
    Gravador(const Gravador&) = delete;
    Gravador& operator=(const Gravador&) = delete;

    Resposta apresenta(const Mensagem& mensagem) override;
    void proximaResposta(Resposta resposta) { m_respostas.append(resposta); }

    QList<Mensagem> mostradas;

private:
    QList<Resposta> m_respostas;
};

} // namespace Caixa
