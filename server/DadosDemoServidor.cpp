/*
 * Turns the demo CSV folder into departments, users and records, and loads into a store what it
 * lacks. le reads congregacao.csv first, because every user, entry and member row is checked
 * against its sectors. It then reads usuarios.csv, caixasetores.csv and membros.csv, each through
 * a Tabela that throws ErroAplicacao naming the file and line of the first bad row. Each record is
 * round-tripped through its pipe text before it is kept. carrega then writes the missing
 * departments and users, and writes the records only when none of the demo users existed yet, all
 * inside one transaction.
 */
#include "server/DadosDemoServidor.h"

#include "protocol/BrFormat.h"
#include "protocol/ErroAplicacao.h"
#include "protocol/LeitorCsv.h"
#include "protocol/Windows1252.h"
#include "server/Administracao.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>

#include <algorithm>

namespace DadosDemoServidor
{

namespace
{

const QString fonte = QStringLiteral("DadosDemoServidor");

// One CSV file of the folder, its columns by name (letter case ignored).
class Tabela
{
public:
    // Reads and parses the whole file up front. The first record is taken as the header, so
    // registros() holds only data rows. An unreadable file, or one with no record at all, throws.
    Tabela(const QDir& pasta, const QString& arquivo) : m_arquivo(arquivo)
    {
        QFile f(pasta.filePath(arquivo));
        if (!f.open(QIODevice::ReadOnly))
            throw ErroAplicacao(fonte, QStringLiteral("Não foi possível ler \"%1\": %2")
                                           .arg(QDir::toNativeSeparators(f.fileName()), f.errorString()));
        m_registros = LeitorCsv::le(LeitorCsv::decodifica(f.readAll()));
        if (m_registros.isEmpty())
            throw ErroAplicacao(fonte, QStringLiteral("%1 está vazio.").arg(arquivo));
        m_cabecalho = m_registros.takeFirst().campos;
        // Header names are trimmed and lowercased for lookup; when two columns share a name, the
        // later index replaces the earlier one.
        for (qsizetype i = 0; i < m_cabecalho.size(); ++i)
            m_coluna.insert(m_cabecalho[i].trimmed().toLower(), i);
    }

    const QList<LeitorCsv::Registro>& registros() const { return m_registros; }
    QStringList cabecalho() const { return m_cabecalho; }

    QString campo(const LeitorCsv::Registro& r, const QString& nome) const
    {
        // Looks the column up without regard to case, so "numeroFicha" finds a header NUMEROFICHA.
        // An unknown column throws naming the file, not a row.
        const qsizetype i = m_coluna.value(nome.toLower(), -1);
        if (i < 0)
            throw ErroAplicacao(fonte, QStringLiteral("%1 não tem a coluna %2.").arg(m_arquivo, nome));
        // A row shorter than the header yields an empty text for its missing columns rather than
        // an error here.
        return r.campos.value(i).trimmed();
    }

    [[noreturn]] void falha(const LeitorCsv::Registro& r, const QString& texto) const
    {
        // The message reads "file, linha N: text", using the line number the CSV reader kept for
        // the row.
        throw ErroAplicacao(fonte, QStringLiteral("%1, linha %2: %3").arg(m_arquivo).arg(r.linha).arg(texto));
    }

    qint32 inteiro(const LeitorCsv::Registro& r, const QString& nome) const
    {
        const auto n = BrFormat::parseInt32(campo(r, nome));
        if (!n)
            falha(r, QStringLiteral("%1 não é um número.").arg(nome));
        return *n;
    }

    double valor(const LeitorCsv::Registro& r, const QString& nome) const
    {
        const auto v = BrFormat::parseTypedAmount(campo(r, nome));
        if (!v)
            falha(r, QStringLiteral("%1 não é um valor.").arg(nome));
        return *v;
    }

    QDate data(const LeitorCsv::Registro& r, const QString& nome) const
    {
        const auto d = BrFormat::parseDate(campo(r, nome));
        if (!d)
            falha(r, QStringLiteral("%1 não é uma data.").arg(nome));
        return *d;
    }

private:
    QString m_arquivo;
    QStringList m_cabecalho;
    QHash<QString, qsizetype> m_coluna;
    QList<LeitorCsv::Registro> m_registros;
};

void preenche(clsAgenda& r, const char* primeiro, int quantos, const QString& texto)
{
    // Fills quantos consecutive field positions, starting at the named one. "jan08" with 36 sets
    // 36 fields from that field's position onward, so it relies on those fields being adjacent in
    // clsAgenda's field order.
    const int inicio = clsAgenda::fieldPosition(QString::fromUtf8(primeiro));
    for (int i = inicio; i < inicio + quantos; ++i)
        r.setFieldText(i, texto);
}

// The fixed texts the editor gives a new entry's fields that the local copy
// does not keep.
void padroesDoEditor(clsAgenda& r)
{
    // These fields get "." rather than an empty text, matching what the editor sends for them.
    for (const char* campo :
         {"endereco",    "cidade",   "uf",     "civil",   "fone",    "uf2",         "nascidade",   "filiação",
          "filiacaomae", "conjugue", "filhos", "maiores", "menores", "grau",        "profissao",   "firma",
          "endfirma",    "rg",       "cic",    "titulo",  "zona",    "secao",       "consagrado",  "ondefoi",
          "qual",        "dia",      "mes",    "ano",     "local2",  "admitidopor", "jafoimembro", "obs"})
        r.setFieldText(clsAgenda::fieldPosition(QString::fromUtf8(campo)), QStringLiteral("."));
    r.cep = QStringLiteral("00000-000");
    r.datacons = QStringLiteral("__/__/____");
    for (QString* zero : {&r.telResidencial, &r.telComercial, &r.ocorrencia, &r.local1, &r.conferido, &r.codconferido})
        *zero = QStringLiteral("0");
    r.codent = QStringLiteral("1");
    r.codenttxt = QStringLiteral("001");
    preenche(r, "jan08", 36, QStringLiteral("0"));
    preenche(r, "departamentobanco", 11, QStringLiteral("0"));
}

const clsDepartamento& departamentoDe(const QList<clsDepartamento>& departamentos, const Tabela& t,
                                      const LeitorCsv::Registro& linha, qint32 id)
{
    // Linear search by id. A sector missing from congregacao.csv throws through falha, which never
    // returns, so no value is needed after the loop.
    for (const clsDepartamento& d : departamentos) {
        if (d.idDepartamento == id)
            return d;
    }
    t.falha(linha, QStringLiteral("o setor %1 não está em congregacao.csv.").arg(id));
}

QList<clsDepartamento> departamentos(const QDir& pasta)
{
    const Tabela t(pasta, QStringLiteral("congregacao.csv"));
    QMap<qint32, QString> nomes;
    for (const LeitorCsv::Registro& r : t.registros()) {
        const qint32 id = t.inteiro(r, QStringLiteral("setor"));
        const QString nome = t.campo(r, QStringLiteral("setornome"));
        // A sector may repeat on many rows, but always with one name. Rows (2, "B"), (1, "A"), (2,
        // "B") give two departments, while a later (2, "C") throws.
        if (nomes.contains(id) && nomes.value(id) != nome)
            t.falha(r, QStringLiteral("o setor %1 já tem o nome \"%2\".").arg(id).arg(nomes.value(id)));
        nomes.insert(id, nome);
    }
    QList<clsDepartamento> lista;
    // QMap iterates by key, so the list comes out sorted by sector id, with 1 before 2, whatever
    // the order of the rows.
    for (auto it = nomes.cbegin(); it != nomes.cend(); ++it) {
        clsDepartamento d;
        d.idDepartamento = it.key();
        d.dsDepartamento = it.value();
        lista.append(d);
    }
    return lista;
}

// The entry the editor sent for a row of the local copy.
clsAgenda lancamento(const Tabela& t, const LeitorCsv::Registro& l, const QList<clsDepartamento>& deptos)
{
    const QString campoUsuario = t.campo(l, QStringLiteral("usuario"));
    const QString prefixo = QStringLiteral("Usuario OnLine: ");
    // Only a leading prefix is removed: "Usuario OnLine: ana" gives ana for the creating and
    // changing user, while usuario keeps the full text.
    const QString nomeUsuario = campoUsuario.startsWith(prefixo) ? campoUsuario.mid(prefixo.size()) : campoUsuario;
    const double entrada = t.valor(l, QStringLiteral("entrada"));
    const double saida = t.valor(l, QStringLiteral("saida"));

    clsAgenda r;
    padroesDoEditor(r);
    r.numeroFicha = t.inteiro(l, QStringLiteral("numeroFicha"));
    r.nome = t.campo(l, QStringLiteral("historico"));
    r.Data = t.data(l, QStringLiteral("data"));
    // The amount is the signed net of both columns, rounded to cents: entrada 100,00 and saida
    // 30,50 give 69.5. Both sides are also kept, formatted, in n and bairro.
    r.Valor = BrFormat::roundToCents(entrada - saida);
    r.registro = QStringLiteral("LIVRO");
    r.IGREJA = t.campo(l, QStringLiteral("congregacao"));
    r.n = BrFormat::formatAmount(entrada);
    r.bairro = BrFormat::formatAmount(saida);
    r.saida = t.campo(l, QStringLiteral("saida"));
    r.niver = t.campo(l, QStringLiteral("mesReferencia"));
    // mesReferencia is kept raw in niver and is also parsed, so a value that is not a date fails
    // the row.
    r.nascido = BrFormat::formatDate(t.data(l, QStringLiteral("mesReferencia")));
    r.dataadmissao = t.campo(l, QStringLiteral("dataLancamento"));
    r.validade = t.campo(l, QStringLiteral("dataConferencia"));
    r.codcong = t.campo(l, QStringLiteral("codigoCongregacao"));
    r.setor = t.campo(l, QStringLiteral("codigoSetor"));
    r.setornome = t.campo(l, QStringLiteral("nomeSetor"));
    r.cidadecong = r.setornome;
    r.ufcong = QStringLiteral("SP");
    r.usuario = campoUsuario;
    r.datausuario = t.campo(l, QStringLiteral("dataUsuario"));
    r.conta = t.campo(l, QStringLiteral("conta"));
    r.descricao2 = t.campo(l, QStringLiteral("descricaoConta"));
    r.codgrupo = t.campo(l, QStringLiteral("codigoGrupo"));
    r.descricaogrupo = t.campo(l, QStringLiteral("descricaoGrupo"));
    r.cadusuario = nomeUsuario;
    r.altusuario = nomeUsuario;
    r.entidade = QStringLiteral("IGREJA EVANGELICA ASSEMBLEIA DE DEUS");
    r.cnpj = QStringLiteral("00.000.000/0001-00");
    // The row's sector code must be in congregacao.csv, and its nomeSetor must match the name
    // there, or the row fails naming both.
    r.departamento = departamentoDe(deptos, t, l, t.inteiro(l, QStringLiteral("codigoSetor")));
    if (r.setornome != r.departamento.dsDepartamento)
        t.falha(l, QStringLiteral("o setor %1 se chama \"%2\" em congregacao.csv.")
                       .arg(r.setor, r.departamento.dsDepartamento));
    return r;
}

// A member file: every column is a field of the record.
clsAgenda membro(const Tabela& t, const LeitorCsv::Registro& l, const QList<clsDepartamento>& deptos)
{
    clsAgenda r;
    r.registro = QStringLiteral("caixasetores");
    // Columns are dispatched by their exact trimmed header name. numeroFicha, Data and Valor are
    // parsed into typed members, and every other column must name a clsAgenda field, so an unknown
    // column fails on the first row.
    for (const QString& coluna : t.cabecalho()) {
        const QString nome = coluna.trimmed();
        if (nome == QLatin1String("numeroFicha")) {
            r.numeroFicha = t.inteiro(l, nome);
        } else if (nome == QLatin1String("Data")) {
            r.Data = t.data(l, nome);
        } else if (nome == QLatin1String("Valor")) {
            r.Valor = t.valor(l, nome);
        } else {
            const int posicao = clsAgenda::fieldPosition(nome);
            if (posicao < 0)
                t.falha(l, QStringLiteral("%1 não é um campo do registro.").arg(nome));
            r.setFieldText(posicao, t.campo(l, nome));
        }
    }
    // The setor column is read separately for the department, so a member file without that column
    // fails at campo.
    r.departamento = departamentoDe(deptos, t, l, t.inteiro(l, QStringLiteral("setor")));
    return r;
}

// Nothing is stored that the wire cannot carry back unchanged.
void confereTexto(const Tabela& t, const LeitorCsv::Registro& l, const clsAgenda& r)
{
    clsAgenda lido;
    // Serialises the record to its pipe text and parses it back. A field containing "|" would
    // split into extra fields, and the copy would then differ from r.
    lido.fromPipeString(r.toPipeString());
    if (!(lido == r) || !Windows1252::canEncode(r.toPipeString()))
        t.falha(l, QStringLiteral("um campo tem \"|\" ou um caractere fora do Windows-1252."));
}

} // namespace

Dados le(const QString& caminhoPasta)
{
    const QDir pasta(caminhoPasta);
    if (!pasta.exists())
        throw ErroAplicacao(fonte, QStringLiteral("A pasta de dados de demonstração \"%1\" não existe.")
                                       .arg(QDir::toNativeSeparators(caminhoPasta)));
    Dados dados;
    // Departments are read before the other tables because every user and record row is checked
    // against them.
    dados.departamentos = departamentos(pasta);

    const Tabela usuarios(pasta, QStringLiteral("usuarios.csv"));
    for (const LeitorCsv::Registro& l : usuarios.registros()) {
        const qint32 setor = usuarios.inteiro(l, QStringLiteral("setor"));
        // Called only for its check: a user whose sector is not in congregacao.csv fails the load.
        departamentoDe(dados.departamentos, usuarios, l, setor);
        dados.usuarios.append({usuarios.campo(l, QStringLiteral("usuario")), setor});
    }

    const Tabela copias(pasta, QStringLiteral("caixasetores.csv"));
    for (const LeitorCsv::Registro& l : copias.registros()) {
        dados.registros.append(lancamento(copias, l, dados.departamentos));
        // Checked right after appending, on the stored copy, so a failing row is reported with its
        // own line.
        confereTexto(copias, l, dados.registros.constLast());
    }
    const Tabela membros(pasta, QStringLiteral("membros.csv"));
    for (const LeitorCsv::Registro& l : membros.registros()) {
        dados.registros.append(membro(membros, l, dados.departamentos));
        confereTexto(membros, l, dados.registros.constLast());
    }
    return dados;
}

QString carrega(Armazem& armazem, const Dados& dados, const QString& senha, Senhas::Custo custo)
{
    try {
        for (const clsDepartamento& d : dados.departamentos) {
            // All name conflicts are checked before any write, so a refused store is left exactly
            // as it was.
            const std::optional<clsDepartamento> existente = armazem.departamento(d.idDepartamento);
            if (existente && existente->dsDepartamento != d.dsDepartamento)
                return QStringLiteral("O banco já tem o departamento %1 com o nome \"%2\", mas os dados de "
                                      "demonstração o chamam \"%3\". Apague o banco de demonstração para criar um "
                                      "novo.")
                    .arg(d.idDepartamento)
                    .arg(existente->dsDepartamento, d.dsDepartamento);
        }
        QList<Usuario> novos;
        for (const Usuario& u : dados.usuarios) {
            // Users already in the store are left alone, passwords included; only missing names
            // are created.
            if (!armazem.usuario(u.nome))
                novos.append(u);
        }
        // When every demo user is already present nothing is written, not even missing departments
        // or records.
        if (novos.isEmpty())
            return QString();
        // The password is required only when there are users to create.
        if (senha.isEmpty())
            return QStringLiteral("Defina a senha de demonstração em TESOURARIA_DEMO_PASSWORD ou na chave demo/senha "
                                  "do arquivo de configuração.");
        // Records are loaded only when none of the demo users existed. With 3 demo users and 1
        // already present, the two missing users are created but no entry or member file is added.
        const bool primeiraVez = novos.size() == dados.usuarios.size();

        armazem.iniciaTransacao();
        QString erro;
        // Once one insertion returns an error, the remaining loops skip their work, and that error
        // leads to the rollback below.
        for (const clsDepartamento& d : dados.departamentos) {
            if (erro.isEmpty() && !armazem.departamento(d.idDepartamento))
                erro = Administracao::incluiDepartamento(armazem, d.idDepartamento, d.dsDepartamento);
        }
        for (const Usuario& u : novos) {
            if (erro.isEmpty())
                erro = Administracao::incluiUsuario(armazem, u.nome, u.departamento, senha, custo);
        }
        if (erro.isEmpty() && primeiraVez) {
            // The demo's numbers are taken from the sequence, as if the server
            // had given them, so new entries are numbered after them and show
            // on top of the recent-entries list.
            qint32 maior = 0;
            for (const clsAgenda& r : dados.registros)
                maior = std::max(maior, r.numeroFicha);
            // Calls reservaNumero(0) until one returns a number at least as high as the highest
            // demo number. With a highest number of 120, the loop stops once a call returns 120 or
            // more.
            while (armazem.reservaNumero(0) < maior) {
            }
            for (const clsAgenda& r : dados.registros) {
                // A number already used in that department is skipped rather than overwritten, so
                // rows already in the store are kept.
                if (armazem.numeroOcupado(r.departamento.idDepartamento, r.numeroFicha))
                    continue;
                LancamentoArmazenado l;
                l.numero = r.numeroFicha;
                l.departamento = r.departamento.idDepartamento;
                l.data = r.Data;
                l.nome = r.nome;
                l.valor = r.Valor;
                l.texto = r.toPipeString();
                armazem.incluiLancamento(l);
            }
        }
        if (!erro.isEmpty()) {
            armazem.desfazTransacao();
            return erro;
        }
        armazem.confirmaTransacao();
        return QString();
    } catch (const ErroArmazem& e) {
        try {
            armazem.desfazTransacao();
        } catch (const ErroArmazem&) {
        }
        return QStringLiteral("Falha no banco: %1").arg(QString::fromStdString(e.what()));
    }
}

} // namespace DadosDemoServidor
