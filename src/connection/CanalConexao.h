#pragma once

#include "connection/CanalRequisicao.h"

#include <QPointer>
#include <QTimer>

// Requests over the program's one server connection (the request cycle of
// CicloRequisicao.h), waiting with the owner's own time-out timer.
class CanalConexao : public CanalRequisicao
{
public:
    explicit CanalConexao(QTimer* timerTimeOut) : m_timer(timerTimeOut) {}

    std::optional<QString> requisita(const QString& pedido, const QList<qint32>& esperados) override;

private:
    QPointer<QTimer> m_timer;
};
