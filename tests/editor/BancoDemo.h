#pragma once

#include "localdb/BancoLocal.h"
#include "localdb/DadosDemo.h"

#include <QString>
#include <QtGlobal>

#include <memory>

// A local database at `caminho` with the demo data of `pasta` (by default
// the project's), plus two accounts the demo lacks: one whose code does not
// begin with "0" and one with an apostrophe in its description.
inline std::unique_ptr<BancoLocal> bancoDemo(const QString& caminho,
                                             const QString& pasta = qEnvironmentVariable("TESOURARIA_TEST_DATA"))
{
    auto banco = std::make_unique<BancoLocal>(caminho);
    DadosDemo::carrega(*banco, pasta);
    const QString conta = QStringLiteral("INSERT INTO planocontas (CODTEXTO, Descricao, tipo, codgrupotexto, "
                                         "descricaogrupo, codgrupo, TIPOID) VALUES (?, ?, ?, ?, ?, ?, ?)");
    banco->executa(QStringLiteral("teste"), conta,
                   {QStringLiteral("121000"), QStringLiteral("CONTA ANTIGA"), QStringLiteral("Outro"),
                    QStringLiteral("121"), QStringLiteral("ANTIGAS"), 121, 3});
    banco->executa(QStringLiteral("teste"), conta,
                   {QStringLiteral("020810"), QStringLiteral("CONTA D'ÁGUA DO ANEXO"), QStringLiteral("Saida"),
                    QStringLiteral("020"), QStringLiteral("DESPESAS ADMINISTRATIVAS"), 20, 2});
    return banco;
}
