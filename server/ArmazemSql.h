#pragma once

#include "server/Armazem.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>

// The store over QtSql. SQLite (the default) runs in WAL mode with
// synchronous=FULL, so a committed transaction is on disk when the commit
// returns. Every value reaches SQL as a bound parameter.
class ArmazemSql : public Armazem
{
public:
    // Opens the database; throws ErroArmazem when it cannot.
    ArmazemSql(const QString& driver, const QString& caminho);
    ~ArmazemSql() override;

    ArmazemSql(const ArmazemSql&) = delete;
    ArmazemSql& operator=(const ArmazemSql&) = delete;

    void criaEsquema() override;

    void iniciaTransacao() override;
    void confirmaTransacao() override;
    void desfazTransacao() override;
    void marcaPonto() override;
    void liberaPonto() override;
    void voltaAoPonto() override;

    QList<clsDepartamento> departamentos() override;
    std::optional<clsDepartamento> departamento(qint32 id) override;
    void incluiDepartamento(const clsDepartamento& departamento) override;

    QList<UsuarioArmazenado> usuarios() override;
    std::optional<UsuarioArmazenado> usuario(const QString& nome) override;
    void incluiUsuario(const UsuarioArmazenado& usuario) override;
    void alteraSenha(const QString& nome, const QByteArray& hash) override;
    void defineAtivo(const QString& nome, bool ativo) override;
    void removeUsuario(const QString& nome) override;

    std::optional<QString> lancamento(qint32 departamento, qint32 numero) override;
    bool numeroOcupado(qint32 departamento, qint32 numero) override;
    qint32 reservaNumero(qint32 evitar) override;
    void incluiLancamento(const LancamentoArmazenado& lancamento) override;
    void alteraLancamento(const LancamentoArmazenado& lancamento) override;
    void excluiLancamento(qint32 departamento, qint32 numero) override;
    QStringList buscaLancamentos(const clsFiltroBusca& filtro, qint32 departamento, int limite) override;

    void registraAuditoria(const EntradaAuditoria& entrada) override;
    QList<EntradaAuditoria> auditoria(const FiltroAuditoria& filtro) override;

private:
    QSqlQuery& consulta(const QString& sql);
    void executa(QSqlQuery& q, const char* oque);
    void executaDireto(const QString& sql, const char* oque);

    void esqueceNumeros();
    bool temColuna(const QString& tabela, const QString& coluna);
    void atualizaEsquema();

    QString m_conexao;
    // Numbering kept in memory between writes; forgotten on any rollback.
    std::optional<qint64> m_ultimoNumero; // as in the sequence row
    std::optional<qint64> m_maiorNumero;
    std::optional<qint64> m_maiorPedido;
    QSqlDatabase m_db;
    QHash<QString, QSqlQuery> m_consultas; // prepared once, reused
};
