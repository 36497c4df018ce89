/*
 * Searches the congregation names from the local reference queries. The typed text and each name
 * are folded to a lower-case, accent-free key, and names whose key contains the typed key are
 * kept, sorted and then loaded one by one by name.
 */
#include "editor/BuscaCongregacoesLocal.h"

#include "localdb/BancoLocal.h"
#include "localdb/ConsultasReferencia.h"
#include "protocol/BrFormat.h"

#include <algorithm>

QString BuscaCongregacoesLocal::chaveDeBusca(const QString& texto)
{
    // NFD splits "ã" into "a" plus a combining tilde, and the non-spacing mark is dropped, so
    // "Conceição" becomes "conceicao".
    const QString decomposto = texto.normalized(QString::NormalizationForm_D);
    QString chave;
    chave.reserve(decomposto.size());
    for (const QChar c : decomposto) {
        if (c.category() != QChar::Mark_NonSpacing)
            chave += c.toLower();
    }
    return chave;
}

QList<Congregacao> BuscaCongregacoesLocal::busca(const QString& trecho)
{
    const ConsultasReferencia consultas(m_banco);
    const QString procurado = chaveDeBusca(trecho.trimmed());
    QStringList nomes;
    for (const QString& nome : consultas.nomesCongregacao()) {
        // An empty key is contained in every key, so a blank text lists every name. A repeated
        // name is kept once.
        if (chaveDeBusca(nome).contains(procurado) && !nomes.contains(nome))
            nomes.append(nome);
    }
    std::sort(nomes.begin(), nomes.end(), BrFormat::ordemAlfabetica());
    QList<Congregacao> encontradas;
    for (const QString& nome : std::as_const(nomes)) {
        // A name whose lookup yields nothing is left out, so the result can be shorter than the
        // name list.
        if (auto congregacao = consultas.congregacaoPorNome(nome))
            encontradas.append(std::move(*congregacao));
    }
    return encontradas;
}
