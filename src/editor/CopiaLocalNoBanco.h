#pragma once

#include "editor/CopiaLocalConfirmada.h"
#include "localdb/LinhaCopiaLocal.h"

class BancoLocal;
class ModeloLancamentosRecentes;

// The editor's local copy of the entries it saved, in the local table
// `caixasetores`, and the refresh of the recent-entries listing. The
// editor calls it only after the server confirmed the save, update or
// deletion. The entry's local row is the one with its entry number, so an
// entry opened from anywhere updates or deletes its own row.
//
// The local-copy defaults are written back into the fields (the user sees
// them). A local write that fails changes nothing locally and says so in a
// box: the server already holds the entry, so nothing is lost.
class CopiaLocalNoBanco : public CopiaLocalConfirmada
{
public:
    // `modelo` (may be null) is the listing to refresh; both must outlive this.
    CopiaLocalNoBanco(BancoLocal& banco, ModeloLancamentosRecentes* modelo) : m_banco(banco), m_modelo(modelo) {}

    void GravaCopiaLocal(CamposLancamento& campos, const clsAgenda& registro) override;
    void AtualizaCopiaLocal(CamposLancamento& campos, const clsAgenda& registro) override;
    void ExcluiCopiaLocal(qint32 numeroFicha) override;
    std::optional<QString> SetorDaCopia(qint32 numeroFicha) override;

    // The row of the fields, after the local-copy defaults (which are also
    // written back into the fields), its dates and amounts read from the
    // typed text. Throws ErroAplicacao, naming the field, for a date or an
    // amount it cannot read.
    static LinhaCopiaLocal copiaDosCampos(CamposLancamento& campos, qint32 numeroFicha);

private:
    void atualizaLista();
    void atualizaLinha(qint32 numeroFicha);

    BancoLocal& m_banco;
    ModeloLancamentosRecentes* m_modelo;
};
