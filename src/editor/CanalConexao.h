#pragma once

#include "CanalRequisicao.h"

#include <QPointer>
#include <QTimer>

// The editor's requests over the program's one server connection, waiting
// with the editor's own time-out timer.
class CanalConexao : public CanalRequisicao
{
public:
    explicit CanalConexao(QTimer* timerTimeOut) : m_timer(timerTimeOut) {}

    std::optional<QString> requisita(const QString& pedido, const QList<qint32>& esperados) override;

private:
    QPointer<QTimer> m_timer;
};
