#pragma once

#include <QList>
#include <QString>

#include <optional>

// One request to the treasury server in the program's fixed shape: connect
// when needed, send one message, wait for the reply, and show the boxes for
// a time-out, a failure (code 0) or an unexpected code. Every window and
// logic class talks to the server only through this, handed to it by whoever
// builds it (CanalConexao in the program, a scripted one in tests).
class CanalRequisicao
{
public:
    virtual ~CanalRequisicao() = default;

    // Sends `pedido` ("code|pipe text") and returns the reply text when its
    // code is one of `esperados`. Returns nothing when there was no
    // connection, on a time-out or on any other code (after its box).
    virtual std::optional<QString> requisita(const QString& pedido, const QList<qint32>& esperados) = 0;
};
