#include "server/Atendente.h"

#include "protocol/BrFormat.h"
#include "protocol/Windows1252.h"
#include "protocol/clsAgenda.h"
#include "protocol/clsFiltroBusca.h"
#include "protocol/clsUsuario.h"
#include "protocol/modCommands.h"
#include "server/Armazem.h"
#include "server/CacheCredenciais.h"
#include "server/ConfiguracaoServidor.h"
#include "server/FilaArmazem.h"
#include "server/FilaSenhas.h"
#include "server/GuardaLogin.h"
#include "server/Senhas.h"
#include "server/TextoVisivel.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

// Larger amounts are taken for garbage rather than a ledger value.
constexpr double valorMaximo = 1e13;
// Longest a login refused without a check is held before its answer.
constexpr qint64 esperaMaximaRecusa = 1000;
// Of a refused login's user name, in the log and the audit trail.
constexpr qsizetype tamanhoNomeRegistrado = 100;

QByteArray codigoComTexto(qint32 codigo, const QString& texto)
{
    return QByteArray::number(codigo) + '|' + Windows1252::encode(texto);
}

QByteArray codigo(qint32 c)
{
    return QByteArray::number(c);
}

enum class Desfecho { Falhou, Gravado, NaoEncontrado, Duplicado };

struct EstadoGravacao {
    Desfecho desfecho = Desfecho::Falhou;
    qint32 numero = 0;
    QString texto;
    bool repetido = false; // a new-entry save already stored, answered again
};

// Identifies a new-entry save by who sent it and everything it carried,
// the capture stamp included, so that a repeat after a lost reply is
// recognised. Without a stamp two equal saves are two entries.
QString impressaoDe(const QString& usuario, const clsAgenda& registro, const QString& campos)
{
    if (registro.datausuario.trimmed().isEmpty())
        return QString();
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(usuario.toUtf8());
    h.addData(QByteArrayView("\0", 1));
    h.addData(campos.toUtf8());
    return QString::fromLatin1(h.result().toHex());
}

} // namespace

Resposta Atendente::falha(const QString& motivo)
{
    return {codigo(Codigo::Falha), QStringLiteral("0 %1").arg(motivo)};
}

void Atendente::entrega(QPointer<QObject> alvo, std::function<void()> funcao)
{
    QMetaObject::invokeMethod(
        m_r.correio,
        [alvo, funcao = std::move(funcao)] {
            if (alvo)
                funcao();
        },
        Qt::QueuedConnection);
}

void Atendente::atende(qint32 c, const QByteArray& conteudo, Sessao& sessao, QObject* alvo, Fim fim)
{
    if (c == Codigo::Login) {
        login(conteudo, sessao, alvo, std::move(fim));
        return;
    }
    if (!sessao.logado) {
        fim(falha(QStringLiteral("sem login")));
        return;
    }
    // No client sends one, and a PostgreSQL text cannot hold it: refused
    // alike on both stores rather than kept on one and failed on the other.
    if (conteudo.contains('\0')) {
        fim(falha(QStringLiteral("caractere nulo no pedido")));
        return;
    }
    switch (c) {
    case Codigo::Salvar:
    case Codigo::SalvarComNumero:
    case Codigo::Excluir:
        grava(c, conteudo, sessao, alvo, std::move(fim));
        return;
    case Codigo::Buscar:
        busca(conteudo, sessao, alvo, std::move(fim));
        return;
    default:
        fim(falha(QStringLiteral("comando desconhecido")));
    }
}

void Atendente::login(const QByteArray& conteudo, Sessao& sessao, QPointer<QObject> alvo, Fim fim)
{
    // A new login ends the session the connection had, whatever its outcome.
    const QString endereco = sessao.endereco;
    sessao = Sessao();
    sessao.endereco = endereco;
    clsUsuario pedido;
    bool legivel = !conteudo.contains('\0');
    try {
        if (legivel)
            pedido.fromPipeString(Windows1252::decode(conteudo));
    } catch (const ErroAplicacao&) {
        legivel = false;
    }
    if (!legivel) {
        fim(falha(QStringLiteral("login malformado")));
        return;
    }
    auto encontrado = std::make_shared<std::optional<UsuarioArmazenado>>();
    const QString nome = pedido.usuario;
    const QString senha = pedido.senha;
    Sessao* pSessao = &sessao;

    // Runs on the main thread once the password is judged.
    auto decide = [this, encontrado, pSessao, alvo, fim, nome, endereco](bool aceito) {
        entrega(alvo, [this, encontrado, aceito, pSessao, fim, nome, endereco] {
            const std::optional<UsuarioArmazenado>& u = *encontrado;
            if (!aceito || !u || !u->ativo) {
                const QString motivo =
                    !u ? QStringLiteral("usuario desconhecido")
                       : (!u->ativo ? QStringLiteral("conta desativada") : QStringLiteral("senha errada"));
                recusaLogin(nome, u, endereco, motivo);
                fim({codigo(Codigo::LoginNegado), QStringLiteral("5")});
                return;
            }
            m_r.guarda.aceito(u->nome, endereco);
            *pSessao = Sessao{true, u->nome, u->departamento, u->hashSenha, endereco};
            // The reply never carries the stored secret: its password field is empty.
            clsUsuario resposta;
            resposta.usuario = u->nome;
            resposta.departamento = u->departamento;
            try {
                fim({codigoComTexto(Codigo::LoginAceito, resposta.toPipeString()), QStringLiteral("4")});
            } catch (const ErroAplicacao&) {
                // A name the wire cannot carry (put in the store by hand).
                *pSessao = Sessao();
                pSessao->endereco = endereco;
                fim(falha(QStringLiteral("usuario ou departamento impossivel de enviar")));
            }
        });
    };
    // With the user's row read: runs on the main thread.
    auto julga = [this, encontrado, nome, senha, endereco, alvo, fim, decide] {
        julgaLogin(*encontrado, nome, senha, endereco, alvo, fim, decide);
    };
    if (!m_r.armazemRemoto) {
        // One indexed row of a local file, read here: a login that the
        // cache knows is answered without leaving the main thread.
        try {
            *encontrado = m_r.local.usuario(nome);
        } catch (const ErroArmazem&) {
            FilaArmazem::recupera(m_r.local);
            fim(falha(QStringLiteral("armazem")));
            return;
        }
        julga();
        return;
    }
    // On a database server the row is a round trip away: a reader fetches
    // it, and the main thread serves the other connections meanwhile.
    m_r.leitura.enfileira({[encontrado, nome](Armazem& a) { *encontrado = a.usuario(nome); },
                           [this, alvo, fim, julga](bool ok) {
                               entrega(alvo, [fim, julga, ok] {
                                   if (ok)
                                       julga();
                                   else
                                       fim(falha(QStringLiteral("armazem")));
                               });
                           }});
}

void Atendente::julgaLogin(const std::optional<UsuarioArmazenado>& u, const QString& nome, const QString& senha,
                           const QString& endereco, QPointer<QObject> alvo, Fim fim, std::function<void(bool)> decide)
{
    // A password that passed before is let in at once, whatever strangers
    // are doing meanwhile.
    if (u && u->ativo && m_r.cache.contem(u->nome, u->hashSenha, senha)) {
        decide(true);
        return;
    }
    // Known and unknown accounts take the same path from here on, so the
    // answer tells nothing about which names exist.
    const qint64 agora = QDateTime::currentMSecsSinceEpoch();
    if (const qint64 espera = m_r.guarda.espera(nome, endereco, agora); espera > 0) {
        // Answered late, so a crowd of guessers cannot turn refusals into
        // a flood of requests.
        responde(alvo, fim, {codigo(Codigo::LoginNegado), QStringLiteral("5 em espera por tentativas erradas")},
                 std::min(espera, esperaMaximaRecusa));
        return;
    }
    // The slow check runs on the hash threads, never on the main thread.
    const bool primeira = m_r.guarda.primeiraTentativa(nome, endereco, agora);
    const bool aceita = m_r.senhas.enfileira(endereco, primeira, [this, usuario = u, senha, decide] {
        if (!usuario) {
            Senhas::confere(m_r.hashFicticio, senha);
            decide(false);
            return;
        }
        const bool aceito = Senhas::confere(usuario->hashSenha, senha);
        if (aceito && usuario->ativo)
            m_r.cache.guarda(usuario->nome, usuario->hashSenha, senha);
        decide(aceito);
    });
    if (!aceita)
        responde(alvo, fim, falha(QStringLiteral("fila de senhas cheia")), esperaMaximaRecusa);
}

void Atendente::responde(QPointer<QObject> alvo, Fim fim, Resposta resposta, qint64 aposMs)
{
    QTimer::singleShot(std::chrono::milliseconds(aposMs), m_r.correio, [alvo, fim, resposta] {
        if (alvo)
            fim(resposta);
    });
}

void Atendente::recusaLogin(const QString& nome, const std::optional<UsuarioArmazenado>& usuario,
                            const QString& endereco, const QString& motivo)
{
    m_r.guarda.falhou(nome, endereco, QDateTime::currentMSecsSinceEpoch());
    // A name no account has is kept out of the log and the audit trail: it
    // is often a password typed in the wrong box.
    const QString conta = usuario ? usuario->nome.left(tamanhoNomeRegistrado) : QStringLiteral("(desconhecido)");
    qWarning().noquote() << QStringLiteral("login recusado: usuario=%1 endereco=%2 motivo=%3")
                                .arg(TextoVisivel::escapa(conta), endereco, motivo);
    EntradaAuditoria e;
    e.momento = QDateTime::currentDateTimeUtc();
    e.usuario = conta;
    e.departamento = usuario ? usuario->departamento.idDepartamento : 0;
    e.comando = Codigo::Login;
    e.endereco = endereco;
    m_r.gravacao.enfileira({[e](Armazem& a) { a.registraAuditoria(e); }, [](bool) {}});
}

void Atendente::grava(qint32 c, const QByteArray& conteudo, const Sessao& sessao, QPointer<QObject> alvo, Fim fim)
{
    clsAgenda registro;
    QString texto;
    try {
        registro.fromPipeString(Windows1252::decode(conteudo));
        if (!std::isfinite(registro.Valor) || std::abs(registro.Valor) > valorMaximo)
            throw ErroAplicacao(QString::fromLatin1(clsAgenda::sourceName), QStringLiteral("valor fora da faixa"));
        // The posting and conference dates travel as text; one that names
        // no day of the calendar would be refused by the client's local copy
        // once kept. The client refuses the same texts before sending.
        if (!BrFormat::isAcceptableDateText(registro.dataadmissao) ||
            !BrFormat::isAcceptableDateText(registro.validade))
            throw ErroAplicacao(QString::fromLatin1(clsAgenda::sourceName), QStringLiteral("data inexistente"));
        registro.departamento = sessao.departamento;
        // Nothing is stored that could not be sent back.
        texto = registro.toPipeString();
    } catch (const ErroAplicacao&) {
        fim(falha(QStringLiteral("registro malformado")));
        return;
    }
    const qint32 pedido = registro.numeroFicha;
    // The stored text is the checked one with the stored number in front.
    const QString campos = texto.mid(texto.indexOf(u'|'));
    if ((c == Codigo::Salvar && pedido < 0) || (c == Codigo::Excluir && pedido <= 0)) {
        fim(falha(QStringLiteral("numero invalido")));
        return;
    }

    auto estado = std::make_shared<EstadoGravacao>();
    const QString usuario = sessao.usuario;
    const qint32 depto = sessao.departamento.idDepartamento;
    const QString impressao = c == Codigo::Salvar && pedido == 0 ? impressaoDe(usuario, registro, campos) : QString();
    // Only the searched columns travel to the writer, not the whole record.
    LancamentoArmazenado colunas;
    colunas.departamento = depto;
    colunas.data = registro.Data;
    colunas.nome = registro.nome;
    colunas.valor = registro.Valor;
    auto executa = [c, colunas, campos, pedido, estado, usuario, depto, impressao](Armazem& a) {
        EntradaAuditoria auditoria;
        auditoria.momento = QDateTime::currentDateTimeUtc();
        auditoria.usuario = usuario;
        auditoria.departamento = depto;
        auditoria.comando = c;
        LancamentoArmazenado l = colunas;

        if (c == Codigo::Excluir) {
            const std::optional<QString> antes = a.lancamento(depto, pedido);
            if (!antes) {
                estado->desfecho = Desfecho::NaoEncontrado;
                return;
            }
            a.excluiLancamento(depto, pedido);
            auditoria.numero = pedido;
            auditoria.antes = *antes;
        } else if (c == Codigo::Salvar && pedido != 0) {
            const std::optional<QString> antes = a.lancamento(depto, pedido);
            if (!antes) {
                estado->desfecho = Desfecho::NaoEncontrado;
                return;
            }
            l.numero = pedido;
            l.texto = QString::number(pedido) + campos;
            a.alteraLancamento(l);
            auditoria.numero = pedido;
            auditoria.antes = *antes;
            auditoria.depois = l.texto;
        } else {
            // A new entry (6 with number 0) or one under a chosen number (8).
            // The chosen number is kept as the entry's asked-for number and
            // the entry gets a fresh one, so the reply's number differs from
            // the one sent: that is how the client tells success from a
            // duplicate.
            if (c == Codigo::SalvarComNumero && pedido > 0 && a.numeroOcupado(depto, pedido)) {
                estado->desfecho = Desfecho::Duplicado;
                estado->numero = pedido;
                return;
            }
            if (!impressao.isEmpty()) {
                if (const auto anterior = a.lancamentoPorImpressao(depto, impressao)) {
                    estado->desfecho = Desfecho::Gravado;
                    estado->numero = anterior->first;
                    estado->texto = anterior->second;
                    estado->repetido = true;
                    return;
                }
                l.impressao = impressao;
            }
            if (c == Codigo::SalvarComNumero && pedido > 0)
                l.numeroPedido = pedido;
            a.incluiComNovoNumero(l, campos, pedido);
            auditoria.numero = l.numero;
            auditoria.depois = l.texto;
        }
        a.registraAuditoria(auditoria);
        estado->repetido = false;
        estado->desfecho = Desfecho::Gravado;
        estado->numero = auditoria.numero;
        estado->texto = auditoria.depois;
    };
    auto conclui = [this, c, estado, conteudo, alvo, fim](bool ok) {
        Resposta r;
        if (!ok) {
            r = falha(QStringLiteral("armazem"));
        } else if (estado->desfecho == Desfecho::NaoEncontrado) {
            r = falha(QStringLiteral("numero %1 nao encontrado").arg(estado->numero));
        } else if (estado->desfecho == Desfecho::Duplicado) {
            // The sent record back unchanged: same number, nothing stored.
            r = {QByteArray::number(Codigo::SalvoComNumero) + '|' + conteudo,
                 QStringLiteral("9 duplicado numero=%1").arg(estado->numero)};
        } else if (c == Codigo::Excluir) {
            r = {codigo(Codigo::Excluido), QStringLiteral("11 numero=%1").arg(estado->numero)};
        } else {
            const qint32 resposta = c == Codigo::Salvar ? Codigo::Salvo : Codigo::SalvoComNumero;
            r = {codigoComTexto(resposta, estado->texto),
                 QStringLiteral("%1 numero=%2%3")
                     .arg(resposta)
                     .arg(estado->numero)
                     .arg(estado->repetido ? QStringLiteral(" (repetido)") : QString())};
        }
        entrega(alvo, [fim, r] { fim(r); });
    };
    if (c == Codigo::Excluir || (c == Codigo::Salvar && pedido != 0))
        estado->numero = pedido;
    FilaArmazem::Tarefa tarefa{std::move(executa), std::move(conclui)};
    tarefa.numeroPedido = c == Codigo::SalvarComNumero && pedido > 0;
    m_r.gravacao.enfileira(std::move(tarefa));
}

void Atendente::busca(const QByteArray& conteudo, const Sessao& sessao, QPointer<QObject> alvo, Fim fim)
{
    clsFiltroBusca filtro;
    try {
        filtro.fromPipeString(Windows1252::decode(conteudo));
    } catch (const ErroAplicacao&) {
        fim(falha(QStringLiteral("filtro malformado")));
        return;
    }
    const qint32 depto = sessao.departamento.idDepartamento;
    const int limite = m_r.config.maxResultados;
    auto resposta = std::make_shared<Resposta>();
    auto executa = [filtro, depto, limite, resposta](Armazem& a) {
        int quantos = 0;
        QByteArray registros = a.buscaLancamentos(filtro, depto, limite + 1, &quantos);
        if (quantos > limite) {
            *resposta = falha(QStringLiteral("busca acima de %1 registros").arg(limite));
        } else if (quantos == 0) {
            *resposta = {codigo(Codigo::NadaEncontrado), QStringLiteral("14")};
        } else {
            registros.prepend(QByteArray::number(Codigo::Encontrados) + '|');
            *resposta = {std::move(registros), QStringLiteral("13 registros=%1").arg(quantos)};
        }
    };
    if (buscaAqui()) {
        ++m_r.buscasNestaVolta;
        fim(FilaArmazem::executaSo(executa, m_r.local) ? *resposta : falha(QStringLiteral("armazem")));
        return;
    }
    m_r.leitura.enfileira({std::move(executa), [this, resposta, alvo, fim](bool ok) {
                               const Resposta r = ok ? *resposta : falha(QStringLiteral("armazem"));
                               entrega(alvo, [fim, r] { fim(r); });
                           }});
}

bool Atendente::buscaAqui() const
{
    // With nothing else under way a search is answered here, on the main
    // thread: handing it to a reader and the answer back costs two thread
    // wake-ups, several times the search itself. Once others are waiting
    // (store tasks in flight, or a search already run here since the loop
    // last waited) the readers take it, so the connections keep being served.
    return m_r.buscasNestaVolta == 0 && m_r.leitura.pendentes() == 0 && m_r.gravacao.pendentes() == 0;
}
