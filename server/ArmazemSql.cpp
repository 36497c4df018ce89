#include "server/ArmazemSql.h"

#include "protocol/BrFormat.h"
#include "server/CadeiaAuditoria.h"

#include <QAtomicInteger>
#include <QSqlError>
#include <QVariant>

#include <cmath>

namespace {

QAtomicInteger<int> contadorConexoes;

QString textoData(const QDate& data)
{
    return data.toString(Qt::ISODate);
}

QString textoMomento(const QDateTime& momento)
{
    return momento.toUTC().toString(Qt::ISODateWithMs);
}

// A null QString binds as SQL NULL; the text columns hold "" instead.
QString texto(const QString& s)
{
    return s.isNull() ? QString(0, QChar()) : s;
}

QVariant opcional(const std::optional<qint32>& valor)
{
    return valor ? QVariant(*valor) : QVariant(QMetaType(QMetaType::Int));
}

} // namespace

ArmazemSql::ArmazemSql(const QString& driver, const QString& caminho)
    : m_conexao(QStringLiteral("tesouraria_armazem_%1").arg(contadorConexoes.fetchAndAddRelaxed(1)))
{
    m_db = QSqlDatabase::addDatabase(driver, m_conexao);
    m_db.setDatabaseName(caminho);
    if (!m_db.isValid())
        throw ErroArmazem("driver de banco indisponível: " + driver.toStdString());
    if (!m_db.open())
        throw ErroArmazem("não foi possível abrir o banco: " + m_db.lastError().text().toStdString());
    if (driver == QLatin1String("QSQLITE")) {
        executaDireto(QStringLiteral("PRAGMA busy_timeout = 10000"), "busy_timeout");
        executaDireto(QStringLiteral("PRAGMA journal_mode = WAL"), "journal_mode");
        executaDireto(QStringLiteral("PRAGMA synchronous = FULL"), "synchronous");
        executaDireto(QStringLiteral("PRAGMA foreign_keys = ON"), "foreign_keys");
    }
}

ArmazemSql::~ArmazemSql()
{
    m_consultas.clear();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_conexao);
}

void ArmazemSql::executaDireto(const QString& sql, const char* oque)
{
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        throw ErroArmazem(std::string(oque) + ": " + q.lastError().text().toStdString());
}

QSqlQuery& ArmazemSql::consulta(const QString& sql)
{
    auto it = m_consultas.find(sql);
    if (it == m_consultas.end()) {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw ErroArmazem("prepare: " + q.lastError().text().toStdString());
        it = m_consultas.insert(sql, q);
    }
    return *it;
}

void ArmazemSql::executa(QSqlQuery& q, const char* oque)
{
    if (!q.exec()) {
        const std::string erro = q.lastError().text().toStdString();
        q.finish();
        throw ErroArmazem(std::string(oque) + ": " + erro);
    }
}

void ArmazemSql::criaEsquema()
{
    const char* comandos[] = {
        "CREATE TABLE IF NOT EXISTS departamentos ("
        " id INTEGER PRIMARY KEY, nome TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS usuarios ("
        " nome TEXT PRIMARY KEY, hash_senha TEXT NOT NULL,"
        " departamento INTEGER NOT NULL REFERENCES departamentos(id), ativo INTEGER NOT NULL DEFAULT 1)",
        "CREATE TABLE IF NOT EXISTS lancamentos ("
        " numero INTEGER PRIMARY KEY,"
        " departamento INTEGER NOT NULL REFERENCES departamentos(id),"
        " numero_pedido INTEGER,"
        " data TEXT NOT NULL,"
        " nome_chave TEXT NOT NULL,"
        " valor_centavos INTEGER NOT NULL,"
        " registro TEXT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS lancamentos_depto_data ON lancamentos(departamento, data)",
        "CREATE INDEX IF NOT EXISTS lancamentos_depto_numero ON lancamentos(departamento, numero)",
        "CREATE INDEX IF NOT EXISTS lancamentos_depto_pedido ON lancamentos(departamento, numero_pedido)",
        "CREATE INDEX IF NOT EXISTS lancamentos_pedido ON lancamentos(numero_pedido)",
        "CREATE TABLE IF NOT EXISTS sequencias (nome TEXT PRIMARY KEY, valor INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS auditoria ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " momento TEXT NOT NULL, usuario TEXT NOT NULL, departamento INTEGER NOT NULL,"
        " comando INTEGER NOT NULL, numero INTEGER NOT NULL,"
        " antes TEXT NOT NULL, depois TEXT NOT NULL,"
        " endereco TEXT NOT NULL DEFAULT '', elo TEXT NOT NULL DEFAULT '')",
        "CREATE INDEX IF NOT EXISTS auditoria_numero ON auditoria(numero)",
        "CREATE INDEX IF NOT EXISTS auditoria_usuario ON auditoria(usuario)",
        "CREATE INDEX IF NOT EXISTS auditoria_momento ON auditoria(momento)",
        // The trail only grows: the database itself refuses to change or
        // remove a line of it.
        "CREATE TRIGGER IF NOT EXISTS auditoria_sem_alteracao BEFORE UPDATE ON auditoria"
        " BEGIN SELECT RAISE(ABORT, 'a auditoria só aceita inclusões'); END",
        "CREATE TRIGGER IF NOT EXISTS auditoria_sem_exclusao BEFORE DELETE ON auditoria"
        " BEGIN SELECT RAISE(ABORT, 'a auditoria só aceita inclusões'); END",
        "INSERT INTO sequencias (nome, valor) SELECT 'lancamento', 0"
        " WHERE NOT EXISTS (SELECT 1 FROM sequencias WHERE nome = 'lancamento')",
    };
    iniciaTransacao();
    try {
        for (const char* sql : comandos)
            executaDireto(QString::fromUtf8(sql), "esquema");
        atualizaEsquema();
        confirmaTransacao();
    } catch (...) {
        desfazTransacao();
        throw;
    }
}

bool ArmazemSql::temColuna(const QString& tabela, const QString& coluna)
{
    // Fixed names only: this is never called with outside text.
    QSqlQuery q(m_db);
    return q.exec(QStringLiteral("SELECT %1 FROM %2 LIMIT 0").arg(coluna, tabela));
}

void ArmazemSql::atualizaEsquema()
{
    // Stores made before accounts could be disabled, or before the audit
    // chain, get the new columns.
    if (!temColuna(QStringLiteral("usuarios"), QStringLiteral("ativo")))
        executaDireto(QStringLiteral("ALTER TABLE usuarios ADD COLUMN ativo INTEGER NOT NULL DEFAULT 1"), "esquema");
    if (!temColuna(QStringLiteral("auditoria"), QStringLiteral("endereco")))
        executaDireto(QStringLiteral("ALTER TABLE auditoria ADD COLUMN endereco TEXT NOT NULL DEFAULT ''"), "esquema");
    if (temColuna(QStringLiteral("auditoria"), QStringLiteral("elo")))
        return;
    executaDireto(QStringLiteral("ALTER TABLE auditoria ADD COLUMN elo TEXT NOT NULL DEFAULT ''"), "esquema");
    // The rows already there are chained now, once: later, a row without
    // its link is a broken link.
    const QList<EntradaAuditoria> linhas = auditoria(FiltroAuditoria());
    if (linhas.isEmpty())
        return;
    executaDireto(QStringLiteral("DROP TRIGGER IF EXISTS auditoria_sem_alteracao"), "esquema");
    QSqlQuery& q = consulta(QStringLiteral("UPDATE auditoria SET elo = :elo WHERE id = :id"));
    QByteArray anterior;
    for (const EntradaAuditoria& e : linhas) {
        anterior = CadeiaAuditoria::elo(m_chaveAuditoria, anterior, e);
        q.bindValue(QStringLiteral(":elo"), QString::fromLatin1(anterior));
        q.bindValue(QStringLiteral(":id"), e.id);
        executa(q, "encadeia auditoria");
    }
    executaDireto(QStringLiteral("CREATE TRIGGER auditoria_sem_alteracao BEFORE UPDATE ON auditoria"
                                 " BEGIN SELECT RAISE(ABORT, 'a auditoria só aceita inclusões'); END"),
                  "esquema");
}

void ArmazemSql::iniciaTransacao()
{
    executaDireto(QStringLiteral("BEGIN IMMEDIATE"), "begin");
}

void ArmazemSql::confirmaTransacao()
{
    executaDireto(QStringLiteral("COMMIT"), "commit");
}

void ArmazemSql::esqueceNumeros()
{
    m_ultimoNumero.reset();
    m_maiorNumero.reset();
    m_maiorPedido.reset();
}

void ArmazemSql::desfazTransacao()
{
    esqueceNumeros();
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("ROLLBACK")); // may fail when SQLite already rolled back; nothing to undo then
}

void ArmazemSql::marcaPonto()
{
    executaDireto(QStringLiteral("SAVEPOINT requisicao"), "savepoint");
}

void ArmazemSql::liberaPonto()
{
    executaDireto(QStringLiteral("RELEASE SAVEPOINT requisicao"), "release");
}

void ArmazemSql::voltaAoPonto()
{
    esqueceNumeros();
    executaDireto(QStringLiteral("ROLLBACK TO SAVEPOINT requisicao"), "rollback to");
    executaDireto(QStringLiteral("RELEASE SAVEPOINT requisicao"), "release");
}

QList<clsDepartamento> ArmazemSql::departamentos()
{
    QSqlQuery& q = consulta(QStringLiteral("SELECT id, nome FROM departamentos ORDER BY id"));
    executa(q, "departamentos");
    QList<clsDepartamento> lista;
    while (q.next()) {
        clsDepartamento d;
        d.idDepartamento = q.value(0).toInt();
        d.dsDepartamento = q.value(1).toString();
        lista.append(d);
    }
    q.finish();
    return lista;
}

std::optional<clsDepartamento> ArmazemSql::departamento(qint32 id)
{
    QSqlQuery& q = consulta(QStringLiteral("SELECT nome FROM departamentos WHERE id = :id"));
    q.bindValue(QStringLiteral(":id"), id);
    executa(q, "departamento");
    std::optional<clsDepartamento> d;
    if (q.next()) {
        d.emplace();
        d->idDepartamento = id;
        d->dsDepartamento = q.value(0).toString();
    }
    q.finish();
    return d;
}

void ArmazemSql::incluiDepartamento(const clsDepartamento& departamento)
{
    QSqlQuery& q = consulta(QStringLiteral("INSERT INTO departamentos (id, nome) VALUES (:id, :nome)"));
    q.bindValue(QStringLiteral(":id"), departamento.idDepartamento);
    q.bindValue(QStringLiteral(":nome"), departamento.dsDepartamento);
    executa(q, "inclui departamento");
}

QList<UsuarioArmazenado> ArmazemSql::usuarios()
{
    QSqlQuery& q = consulta(QStringLiteral("SELECT u.nome, u.hash_senha, d.id, d.nome, u.ativo FROM usuarios u"
                                           " JOIN departamentos d ON d.id = u.departamento ORDER BY u.nome"));
    executa(q, "usuarios");
    QList<UsuarioArmazenado> lista;
    while (q.next()) {
        UsuarioArmazenado u;
        u.nome = q.value(0).toString();
        u.hashSenha = q.value(1).toString().toLatin1();
        u.departamento.idDepartamento = q.value(2).toInt();
        u.departamento.dsDepartamento = q.value(3).toString();
        u.ativo = q.value(4).toInt() != 0;
        lista.append(u);
    }
    q.finish();
    return lista;
}

std::optional<UsuarioArmazenado> ArmazemSql::usuario(const QString& nome)
{
    QSqlQuery& q = consulta(QStringLiteral("SELECT u.hash_senha, d.id, d.nome, u.ativo FROM usuarios u"
                                           " JOIN departamentos d ON d.id = u.departamento WHERE u.nome = :nome"));
    q.bindValue(QStringLiteral(":nome"), nome);
    executa(q, "usuario");
    std::optional<UsuarioArmazenado> u;
    if (q.next()) {
        u.emplace();
        u->nome = nome;
        u->hashSenha = q.value(0).toString().toLatin1();
        u->departamento.idDepartamento = q.value(1).toInt();
        u->departamento.dsDepartamento = q.value(2).toString();
        u->ativo = q.value(3).toInt() != 0;
    }
    q.finish();
    return u;
}

void ArmazemSql::incluiUsuario(const UsuarioArmazenado& usuario)
{
    QSqlQuery& q = consulta(QStringLiteral("INSERT INTO usuarios (nome, hash_senha, departamento)"
                                           " VALUES (:nome, :hash, :departamento)"));
    q.bindValue(QStringLiteral(":nome"), usuario.nome);
    q.bindValue(QStringLiteral(":hash"), QString::fromLatin1(usuario.hashSenha));
    q.bindValue(QStringLiteral(":departamento"), usuario.departamento.idDepartamento);
    executa(q, "inclui usuario");
}

void ArmazemSql::alteraSenha(const QString& nome, const QByteArray& hash)
{
    QSqlQuery& q = consulta(QStringLiteral("UPDATE usuarios SET hash_senha = :hash WHERE nome = :nome"));
    q.bindValue(QStringLiteral(":hash"), QString::fromLatin1(hash));
    q.bindValue(QStringLiteral(":nome"), nome);
    executa(q, "altera senha");
    if (q.numRowsAffected() != 1)
        throw ErroArmazem("usuário não encontrado");
}

void ArmazemSql::defineAtivo(const QString& nome, bool ativo)
{
    QSqlQuery& q = consulta(QStringLiteral("UPDATE usuarios SET ativo = :ativo WHERE nome = :nome"));
    q.bindValue(QStringLiteral(":ativo"), ativo ? 1 : 0);
    q.bindValue(QStringLiteral(":nome"), nome);
    executa(q, "ativa usuario");
    if (q.numRowsAffected() != 1)
        throw ErroArmazem("usuário não encontrado");
}

void ArmazemSql::removeUsuario(const QString& nome)
{
    QSqlQuery& q = consulta(QStringLiteral("DELETE FROM usuarios WHERE nome = :nome"));
    q.bindValue(QStringLiteral(":nome"), nome);
    executa(q, "remove usuario");
    if (q.numRowsAffected() != 1)
        throw ErroArmazem("usuário não encontrado");
}

std::optional<QString> ArmazemSql::lancamento(qint32 departamento, qint32 numero)
{
    QSqlQuery& q = consulta(
        QStringLiteral("SELECT registro FROM lancamentos WHERE numero = :numero AND departamento = :departamento"));
    q.bindValue(QStringLiteral(":numero"), numero);
    q.bindValue(QStringLiteral(":departamento"), departamento);
    executa(q, "lancamento");
    std::optional<QString> texto;
    if (q.next())
        texto = q.value(0).toString();
    q.finish();
    return texto;
}

bool ArmazemSql::numeroOcupado(qint32 departamento, qint32 numero)
{
    QSqlQuery& q = consulta(QStringLiteral("SELECT 1 FROM lancamentos WHERE departamento = :d1 AND numero = :n1"
                                           " UNION ALL SELECT 1 FROM lancamentos"
                                           " WHERE departamento = :d2 AND numero_pedido = :n2 LIMIT 1"));
    q.bindValue(QStringLiteral(":d1"), departamento);
    q.bindValue(QStringLiteral(":n1"), numero);
    q.bindValue(QStringLiteral(":d2"), departamento);
    q.bindValue(QStringLiteral(":n2"), numero);
    executa(q, "numero ocupado");
    const bool ocupado = q.next();
    q.finish();
    return ocupado;
}

qint32 ArmazemSql::reservaNumero(qint32 evitar)
{
    const auto valor = [this](const QString& sql) {
        QSqlQuery& q = consulta(sql);
        executa(q, "numeracao");
        const qint64 v = q.next() ? q.value(0).toLongLong() : 0;
        q.finish();
        return v;
    };
    if (!m_ultimoNumero) {
        m_ultimoNumero = valor(QStringLiteral("SELECT valor FROM sequencias WHERE nome = 'lancamento'"));
        m_maiorNumero = valor(QStringLiteral("SELECT COALESCE(MAX(numero), 0) FROM lancamentos"));
        m_maiorPedido = valor(QStringLiteral("SELECT COALESCE(MAX(numero_pedido), 0) FROM lancamentos"));
    }
    QSqlQuery& emUso = consulta(QStringLiteral("SELECT 1 FROM lancamentos WHERE numero = :n1"
                                               " UNION ALL SELECT 1 FROM lancamentos WHERE numero_pedido = :n2 LIMIT 1"));
    qint64 candidato = *m_ultimoNumero + 1;
    for (;; ++candidato) {
        if (candidato > std::numeric_limits<qint32>::max())
            throw ErroArmazem("números de lançamento esgotados");
        if (candidato == evitar)
            continue;
        // Above every number and asked-for number in use, nothing to look up.
        if (candidato > *m_maiorNumero && candidato > *m_maiorPedido)
            break;
        emUso.bindValue(QStringLiteral(":n1"), candidato);
        emUso.bindValue(QStringLiteral(":n2"), candidato);
        executa(emUso, "numero em uso");
        const bool ocupado = emUso.next();
        emUso.finish();
        if (!ocupado)
            break;
    }

    QSqlQuery& grava = consulta(QStringLiteral("UPDATE sequencias SET valor = :valor WHERE nome = 'lancamento'"));
    grava.bindValue(QStringLiteral(":valor"), candidato);
    executa(grava, "grava sequencia");
    m_ultimoNumero = candidato;
    return static_cast<qint32>(candidato);
}

void ArmazemSql::incluiLancamento(const LancamentoArmazenado& l)
{
    QSqlQuery& q = consulta(QStringLiteral(
        "INSERT INTO lancamentos (numero, departamento, numero_pedido, data, nome_chave, valor_centavos, registro)"
        " VALUES (:numero, :departamento, :pedido, :data, :nome, :valor, :registro)"));
    q.bindValue(QStringLiteral(":numero"), l.numero);
    q.bindValue(QStringLiteral(":departamento"), l.departamento);
    q.bindValue(QStringLiteral(":pedido"), opcional(l.numeroPedido));
    q.bindValue(QStringLiteral(":data"), textoData(l.data));
    q.bindValue(QStringLiteral(":nome"), texto(chaveDeBusca(l.nome)));
    q.bindValue(QStringLiteral(":valor"), static_cast<qint64>(std::llround(l.valor * 100.0)));
    q.bindValue(QStringLiteral(":registro"), texto(l.texto));
    executa(q, "inclui lancamento");
    if (m_maiorNumero)
        m_maiorNumero = std::max<qint64>(*m_maiorNumero, l.numero);
    if (m_maiorPedido && l.numeroPedido)
        m_maiorPedido = std::max<qint64>(*m_maiorPedido, *l.numeroPedido);
}

void ArmazemSql::alteraLancamento(const LancamentoArmazenado& l)
{
    QSqlQuery& q = consulta(QStringLiteral(
        "UPDATE lancamentos SET data = :data, nome_chave = :nome, valor_centavos = :valor, registro = :registro"
        " WHERE numero = :numero AND departamento = :departamento"));
    q.bindValue(QStringLiteral(":data"), textoData(l.data));
    q.bindValue(QStringLiteral(":nome"), texto(chaveDeBusca(l.nome)));
    q.bindValue(QStringLiteral(":valor"), static_cast<qint64>(std::llround(l.valor * 100.0)));
    q.bindValue(QStringLiteral(":registro"), texto(l.texto));
    q.bindValue(QStringLiteral(":numero"), l.numero);
    q.bindValue(QStringLiteral(":departamento"), l.departamento);
    executa(q, "altera lancamento");
    if (q.numRowsAffected() != 1)
        throw ErroArmazem("lançamento não encontrado");
}

void ArmazemSql::excluiLancamento(qint32 departamento, qint32 numero)
{
    QSqlQuery& q =
        consulta(QStringLiteral("DELETE FROM lancamentos WHERE numero = :numero AND departamento = :departamento"));
    q.bindValue(QStringLiteral(":numero"), numero);
    q.bindValue(QStringLiteral(":departamento"), departamento);
    executa(q, "exclui lancamento");
    if (q.numRowsAffected() != 1)
        throw ErroArmazem("lançamento não encontrado");
}

QStringList ArmazemSql::buscaLancamentos(const clsFiltroBusca& filtro, qint32 departamento, int limite)
{
    // The statement is made of fixed pieces only; the values are bound.
    QString sql = QStringLiteral("SELECT registro FROM lancamentos WHERE departamento = :departamento");
    if (filtro.numeroFicha != 0)
        sql += QStringLiteral(" AND (numero = :n1 OR numero_pedido = :n2)");
    const bool comInicio = !BrFormat::isZeroDate(filtro.dataInicial);
    const bool comFim = !BrFormat::isZeroDate(filtro.dataFinal);
    if (comInicio)
        sql += QStringLiteral(" AND data >= :inicio");
    if (comFim)
        sql += QStringLiteral(" AND data <= :fim");
    if (!filtro.nome.isEmpty()) {
        sql += m_db.driverName() == QLatin1String("QPSQL") ? QStringLiteral(" AND strpos(nome_chave, :nome) > 0")
                                                            : QStringLiteral(" AND instr(nome_chave, :nome) > 0");
    }
    sql += QStringLiteral(" ORDER BY numero LIMIT :limite");

    QSqlQuery& q = consulta(sql);
    q.bindValue(QStringLiteral(":departamento"), departamento);
    if (filtro.numeroFicha != 0) {
        q.bindValue(QStringLiteral(":n1"), filtro.numeroFicha);
        q.bindValue(QStringLiteral(":n2"), filtro.numeroFicha);
    }
    if (comInicio)
        q.bindValue(QStringLiteral(":inicio"), textoData(filtro.dataInicial));
    if (comFim)
        q.bindValue(QStringLiteral(":fim"), textoData(filtro.dataFinal));
    if (!filtro.nome.isEmpty())
        q.bindValue(QStringLiteral(":nome"), chaveDeBusca(filtro.nome));
    q.bindValue(QStringLiteral(":limite"), limite);
    executa(q, "busca");
    QStringList textos;
    while (q.next())
        textos.append(q.value(0).toString());
    q.finish();
    return textos;
}

void ArmazemSql::registraAuditoria(const EntradaAuditoria& entrada)
{
    // Runs inside the writer's transaction, so the last row cannot change
    // under it.
    QSqlQuery& ultima = consulta(QStringLiteral("SELECT id, elo FROM auditoria ORDER BY id DESC LIMIT 1"));
    executa(ultima, "ultima auditoria");
    EntradaAuditoria e = entrada;
    QByteArray anterior;
    e.id = 1;
    if (ultima.next()) {
        e.id = ultima.value(0).toLongLong() + 1;
        anterior = ultima.value(1).toString().toLatin1();
    }
    ultima.finish();
    e.elo = CadeiaAuditoria::elo(m_chaveAuditoria, anterior, e);

    QSqlQuery& q = consulta(QStringLiteral(
        "INSERT INTO auditoria (id, momento, usuario, departamento, comando, numero, antes, depois, endereco, elo)"
        " VALUES (:id, :momento, :usuario, :departamento, :comando, :numero, :antes, :depois, :endereco, :elo)"));
    q.bindValue(QStringLiteral(":id"), e.id);
    q.bindValue(QStringLiteral(":momento"), textoMomento(e.momento));
    q.bindValue(QStringLiteral(":usuario"), texto(e.usuario));
    q.bindValue(QStringLiteral(":departamento"), e.departamento);
    q.bindValue(QStringLiteral(":comando"), e.comando);
    q.bindValue(QStringLiteral(":numero"), e.numero);
    q.bindValue(QStringLiteral(":antes"), texto(e.antes));
    q.bindValue(QStringLiteral(":depois"), texto(e.depois));
    q.bindValue(QStringLiteral(":endereco"), texto(e.endereco));
    q.bindValue(QStringLiteral(":elo"), QString::fromLatin1(e.elo));
    executa(q, "auditoria");
}

QList<EntradaAuditoria> ArmazemSql::auditoria(const FiltroAuditoria& filtro)
{
    QString sql = QStringLiteral("SELECT id, momento, usuario, departamento, comando, numero, antes, depois,"
                                 " endereco, elo FROM auditoria WHERE 1 = 1");
    if (filtro.numero)
        sql += QStringLiteral(" AND numero = :numero");
    if (!filtro.usuario.isEmpty())
        sql += QStringLiteral(" AND usuario = :usuario");
    if (filtro.de.isValid())
        sql += QStringLiteral(" AND momento >= :de");
    if (filtro.ate.isValid())
        sql += QStringLiteral(" AND momento < :ate");
    sql += QStringLiteral(" ORDER BY id");
    QSqlQuery& q = consulta(sql);
    if (filtro.numero)
        q.bindValue(QStringLiteral(":numero"), *filtro.numero);
    if (!filtro.usuario.isEmpty())
        q.bindValue(QStringLiteral(":usuario"), filtro.usuario);
    if (filtro.de.isValid())
        q.bindValue(QStringLiteral(":de"), textoMomento(filtro.de.startOfDay()));
    if (filtro.ate.isValid())
        q.bindValue(QStringLiteral(":ate"), textoMomento(filtro.ate.addDays(1).startOfDay()));
    executa(q, "lista auditoria");
    QList<EntradaAuditoria> lista;
    while (q.next()) {
        EntradaAuditoria e;
        e.id = q.value(0).toLongLong();
        e.momento = QDateTime::fromString(q.value(1).toString(), Qt::ISODateWithMs);
        e.usuario = q.value(2).toString();
        e.departamento = q.value(3).toInt();
        e.comando = q.value(4).toInt();
        e.numero = q.value(5).toInt();
        e.antes = q.value(6).toString();
        e.depois = q.value(7).toString();
        e.endereco = q.value(8).toString();
        e.elo = q.value(9).toString().toLatin1();
        lista.append(e);
    }
    q.finish();
    return lista;
}
