/*
 * Parses the reports window's selection formula into a Selecao and builds pieces of such formulas
 * as text. Leitor is a cursor over the formula: each reading call skips blanks and consumes what
 * it recognises. On failure it throws through recusa with the 1-based position reached. interpreta
 * drives it one condition at a time and checks the rules that span conditions: one table, one date
 * field, each limit at most once, and both limits or neither.
 */
#include "reports/FormulaSelecao.h"

#include "protocol/ErroAplicacao.h"

#include <limits>

namespace FormulaSelecao
{

namespace
{

const QString fonte = QStringLiteral("FormulaSelecao");

QString data(const QDate& d)
{
    // Month and day are printed without zero padding, in the form interpreta reads back.
    return QStringLiteral("Date(%1,%2,%3)").arg(d.year()).arg(d.month()).arg(d.day());
}

// A small scanner over the formula text; every refusal names the position.
class Leitor
{
public:
    // Holds a reference to the text, so the text must outlive the Leitor.
    explicit Leitor(const QString& texto) : m_texto(texto) {}

    bool fim()
    {
        pulaBrancos();
        return m_pos >= m_texto.size();
    }

    [[noreturn]] void recusa(const QString& motivo) const
    {
        throw ErroAplicacao(
            fonte, QStringLiteral("A fórmula de seleção não é aceita: %1 (posição %2).").arg(motivo).arg(m_pos + 1));
    }

    // The symbol matches in any letter case, so both Date and date pass.
    bool tenta(QStringView simbolo)
    {
        pulaBrancos();
        if (QStringView(m_texto).mid(m_pos).startsWith(simbolo, Qt::CaseInsensitive)) {
            m_pos += simbolo.size();
            return true;
        }
        return false;
    }

    void exige(QStringView simbolo)
    {
        if (!tenta(simbolo))
            recusa(QStringLiteral("esperava \"%1\"").arg(simbolo));
    }

    // A keyword that must not run on into a name ("andx").
    bool tentaPalavra(QStringView palavra)
    {
        pulaBrancos();
        const qsizetype depois = m_pos + palavra.size();
        if (!QStringView(m_texto).mid(m_pos).startsWith(palavra, Qt::CaseInsensitive))
            return false;
        // A letter, digit or underscore right after the word means it is part of a longer name. In
        // that case nothing is consumed.
        if (depois < m_texto.size() && (m_texto[depois].isLetterOrNumber() || m_texto[depois] == u'_'))
            return false;
        m_pos = depois;
        return true;
    }

    QString nome()
    {
        pulaBrancos();
        const qsizetype inicio = m_pos;
        // The check for codes below 128 keeps names to ASCII, since isLetterOrNumber also accepts
        // accented letters.
        while (m_pos < m_texto.size() && m_texto[m_pos].unicode() < 128 &&
               (m_texto[m_pos].isLetterOrNumber() || m_texto[m_pos] == u'_'))
            ++m_pos;
        if (m_pos == inicio || m_texto[inicio].isDigit())
            recusa(QStringLiteral("esperava um nome de tabela ou campo"));
        return m_texto.mid(inicio, m_pos - inicio);
    }

    qint64 numero()
    {
        pulaBrancos();
        const qsizetype inicio = m_pos;
        // Only digits are read, with no sign, so a negative code is refused at the minus.
        while (m_pos < m_texto.size() && m_texto[m_pos] >= u'0' && m_texto[m_pos] <= u'9')
            ++m_pos;
        if (m_pos == inicio)
            recusa(QStringLiteral("esperava um número inteiro"));
        bool ok = false;
        const qint64 n = m_texto.mid(inicio, m_pos - inicio).toLongLong(&ok);
        // A number above half the qint64 range, or too long for toLongLong, is refused. The
        // position moves back to its first digit so the message points there.
        if (!ok || n > std::numeric_limits<qint64>::max() / 2) {
            m_pos = inicio;
            recusa(QStringLiteral("número grande demais"));
        }
        return n;
    }

    qsizetype posicao() const { return m_pos; }
    void volta(qsizetype pos) { m_pos = pos; }

private:
    void pulaBrancos()
    {
        // Only spaces and tabs count as blanks. A line break stops the scan and is refused as an
        // unexpected symbol.
        while (m_pos < m_texto.size() && (m_texto[m_pos] == u' ' || m_texto[m_pos] == u'\t'))
            ++m_pos;
    }

    const QString& m_texto;
    qsizetype m_pos = 0;
};

} // namespace

QString periodo(const QString& campo, const QDate& de, const QDate& ate)
{
    return QStringLiteral("{%1} >= %2 and {%1} <= %3").arg(campo, data(de), data(ate));
}

QString igual(const QString& campo, qint64 codigo)
{
    return QStringLiteral("{%1} = %2").arg(campo).arg(codigo);
}

Selecao interpreta(const QString& formula)
{
    Leitor l(formula);
    // A formula made only of blanks counts as empty.
    if (l.fim())
        l.recusa(QStringLiteral("a fórmula está vazia"));

    Selecao s;
    bool temDe = false;
    bool temAte = false;
    do {
        l.exige(u"{");
        const QString tabela = l.nome();
        l.exige(u".");
        const QString campo = l.nome();
        l.exige(u"}");
        // The first table named is kept as written. Later ones need only match it ignoring case.
        if (s.tabela.isEmpty())
            s.tabela = tabela;
        else if (s.tabela.compare(tabela, Qt::CaseInsensitive) != 0)
            l.recusa(QStringLiteral("todas as condições devem ser da tabela %1").arg(s.tabela));

        const qsizetype antesOperador = l.posicao();
        enum { Maior, Menor, Igual } operador;
        if (l.tenta(u">="))
            operador = Maior;
        else if (l.tenta(u"<="))
            operador = Menor;
        else if (l.tenta(u"="))
            operador = Igual;
        else
            l.recusa(QStringLiteral("esperava \">=\", \"<=\" ou \"=\""));

        if (operador == Igual) {
            // Codes are appended, so the same field may be compared more than once.
            s.selecao.iguais.append({campo, l.numero()});
        } else {
            l.exige(u"Date");
            l.exige(u"(");
            const qint64 ano = l.numero();
            l.exige(u",");
            const qint64 mes = l.numero();
            l.exige(u",");
            const qint64 dia = l.numero();
            l.exige(u")");
            // Out-of-range parts become 0 before the int cast, which gives an invalid date instead
            // of an overflow. Years below 1000 are refused as well.
            const QDate d(ano <= 9999 ? static_cast<int>(ano) : 0, mes <= 12 ? static_cast<int>(mes) : 0,
                          dia <= 31 ? static_cast<int>(dia) : 0);
            if (!d.isValid() || ano < 1000)
                l.recusa(QStringLiteral("Date(%1,%2,%3) não é uma data válida").arg(ano).arg(mes).arg(dia));
            if (!s.selecao.campoData.isEmpty() && s.selecao.campoData.compare(campo, Qt::CaseInsensitive) != 0) {
                // The position moves back to just after the field reference, so the message points
                // at the second date field.
                l.volta(antesOperador);
                l.recusa(QStringLiteral("o período só pode ser sobre um campo"));
            }
            if (s.selecao.campoData.isEmpty())
                s.selecao.campoData = campo;
            bool& visto = operador == Maior ? temDe : temAte;
            if (visto)
                l.recusa(QStringLiteral("o período repete um limite"));
            visto = true;
            (operador == Maior ? s.selecao.de : s.selecao.ate) = d;
        }
        if (l.fim())
            break;
        if (!l.tentaPalavra(u"and"))
            l.recusa(QStringLiteral("as condições só podem ser ligadas por \"and\""));
    } while (true);

    // One limit without the other is refused. A formula with no date condition at all passes.
    if (temDe != temAte)
        l.recusa(QStringLiteral("o período precisa do início e do fim"));
    s.selecao.origem = s.tabela;
    return s;
}

} // namespace FormulaSelecao
