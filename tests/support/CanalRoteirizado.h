#pragma once

#include "connection/CanalRequisicao.h"
#include "protocol/clsAgenda.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Answers each request from a script; a missing answer stands for what the
// real channel returns after its own box (time-out, failure, no connection).
class CanalRoteirizado : public CanalRequisicao
{
public:
    std::optional<QString> requisita(const QString& pedido, const QList<qint32>& esperados) override
    {
        enviados.append(pedido);
        esperadosPorPedido.append(esperados);
        if (aoEnviar)
            aoEnviar(pedido);
        m_desconhecido = respostasPerdidas > 0;
        if (m_desconhecido) {
            --respostasPerdidas;
            return std::nullopt;
        }
        return respostas.isEmpty() ? std::nullopt : respostas.takeFirst();
    }
    bool desfechoDesconhecido() const override { return m_desconhecido; }
    // The next requests that leave but get no reply (time-out).
    int respostasPerdidas = 0;
    // Runs as each request leaves, while the caller waits for its reply.
    std::function<void(const QString& pedido)> aoEnviar;
    QStringList enviados;
    QList<QList<qint32>> esperadosPorPedido;
    QList<std::optional<QString>> respostas;

private:
    bool m_desconhecido = false;
};

// The record a request ("code|pipe text") carried.
inline clsAgenda enviado(const QString& pedido)
{
    clsAgenda r;
    r.fromPipeStringWithCommand(pedido);
    return r;
}
