/*
 * Tests the editor's commands for cash entries: the commands build requests from the form fields,
 * send them over a scripted channel, show message boxes, write a local copy of each confirmed
 * entry and keep notes of requests whose replies were lost. Each test builds an Editor, which ties
 * a CanalRoteirizado and a recording local-copy double to a ComandosLancamento. It then scripts
 * the server's replies, the replies to lose and the answers to the boxes, runs a command, and
 * checks the sent strings, the boxes, the form fields and the calls made to the local copy. Each
 * init fixes the clock and the logged-in user, so dates, stamps and the sector in every sent
 * string are the same on each run. A Caixa::Gravador created in a test collects the boxes shown
 * while it exists.
 */
#include "editor/ComandosLancamento.h"
#include "editor/FichaMembro.h"
#include "protocol/clsAgenda.h"
#include "protocol/modCommands.h"
#include "shell/core/CaixaMensagem.h"
#include "shell/core/Relogio.h"
#include "shell/core/Sessao.h"
#include "tests/support/CanalRoteirizado.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace
{

// Records each write of the local copy and, given the recorder, how many
// boxes had been shown by then.
class CopiaRegistrada : public CopiaLocalConfirmada
{
public:
    // Logs "grava" with the number of the record the server returned. It also keeps the author and
    // stamp held in the form fields at the moment of the write, in the same dd/MM/yyyy HH:mm:ss
    // form as the sent datausuario, so a test can compare the two strings directly.
    void GravaCopiaLocal(CamposLancamento& c, const clsAgenda& r) override
    {
        registra(QStringLiteral("grava %1").arg(r.numeroFicha));
        autores << c.txtusuario + QStringLiteral(" ") +
                       c.txtdatausuario.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    // The update counterpart of GravaCopiaLocal: logs "atualiza" with the returned number and
    // takes the author and stamp the same way.
    void AtualizaCopiaLocal(CamposLancamento& c, const clsAgenda& r) override
    {
        registra(QStringLiteral("atualiza %1").arg(r.numeroFicha));
        autores << c.txtusuario + QStringLiteral(" ") +
                       c.txtdatausuario.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    // A delete is logged by number only, so it adds nothing to autores.
    void ExcluiCopiaLocal(qint32 n) override { registra(QStringLiteral("exclui %1").arg(n)); }
    // Whatever sector the test set, whatever number is asked. Left unset, it returns an empty
    // optional, which the "no local row" case of retiraCopiaSemLancamento relies on.
    std::optional<QString> SetorDaCopia(qint32) override { return setor; }
    // One entry per write, update or delete, in call order, e.g. "grava 1234".
    QStringList chamadas;
    QStringList autores; // who saved and when, as each write got them
    std::optional<QString> setor;
    // Stays null unless a test points it at its recorder. Only then does registra sample the box
    // count.
    const Caixa::Gravador* gravador = nullptr;
    // Filled in step with chamadas only while gravador is set. {0} means the copy was written
    // before any box appeared; {1} means after the confirmation question but before the success
    // box.
    QList<qsizetype> caixasAntes;

private:
    // Sole place where calls are logged, so chamadas and caixasAntes can only grow together.
    void registra(const QString& chamada)
    {
        chamadas << chamada;
        if (gravador)
            caixasAntes << gravador->mostradas.size();
    }
};

// Builds a server reply with the given command code and a single record that carries only a number
// and a name. For example, resposta(7, 1234) is the reply from which incluiNovoGetsNumber expects
// the editor to take 1234.
QString resposta(qint32 codigo, qint32 numero, const QString& nome = QStringLiteral("x"))
{
    // All fields other than number and name keep clsAgenda's defaults.
    clsAgenda r;
    r.numeroFicha = numero;
    r.nome = nome;
    return r.toPipeStringWithCommand(codigo);
}

// The entry most tests load: number 1532, an expense of 89,90 with no income, in the same "SETOR
// 7" that init gives the user.
clsAgenda carregado()
{
    clsAgenda r;
    r.numeroFicha = 1532;
    r.Data = QDate(2024, 3, 10);
    r.nome = QStringLiteral("Conta de luz");
    r.n = QStringLiteral("0,00");
    r.saida = QStringLiteral("89,90");
    r.conta = QStringLiteral("020101");
    r.entidade = QStringLiteral("IGREJA X");
    r.IGREJA = QStringLiteral("VILA NOVA");
    r.nascido = QStringLiteral("01/03/2024");
    r.cidadecong = QStringLiteral("SETOR 7");
    return r;
}

// The search reply that finds this one entry.
QString encontrado(const clsAgenda& registro)
{
    // Wraps one record in a list, the same form the search replies use. ConferePendencias and the
    // pending-update checks read it as "the server still holds this entry".
    return clsAgenda::collectionToPipeStringWithCommand({registro}, Codigo::Encontrados);
}

// What every save needs: an account, a congregation of the user's sector
// and an amount.
void preenche(CamposLancamento& c)
{
    // Account, type, congregation and an income amount. The history field is left empty, and
    // incluiNovoGetsNumber expects that to be sent as ".".
    c.txtconta = QStringLiteral("011002");
    c.txtdescricao2 = QStringLiteral("OFERTAS DOS CULTOS");
    c.txttipo = QStringLiteral("Entrada");
    c.txtIGREJA = QStringLiteral("VILA NOVA");
    // Copies whatever the form shows in txtDepartamento, so the congregation's sector follows the
    // user's sector rather than a fixed literal.
    c.txtcidadecong = c.txtDepartamento;
    c.txtn = QStringLiteral("150,00");
}

// Members are built in declaration order, so canal exists before comandos takes its address. Both
// are destroyed with the Editor, which is what the scoped blocks in pendenciasSobrevivemAoFim use
// to stand for the program ending.
struct Editor {
    CanalRoteirizado canal;
    CopiaRegistrada copia;
    ComandosLancamento comandos{&canal};
    Editor()
    {
        // The local copy is attached before AtualizaGUI, so every later command in a test writes
        // through the recording double.
        comandos.defineCopiaLocal(&copia);
        comandos.AtualizaGUI();
    }
};

// The loaded entry's history changed and "Alterar Cadastro" pressed while
// the server's next `perdidas` replies are lost.
void alteraSemConfirmacao(Editor& e, int perdidas)
{
    // Loading 1532 and refreshing the form leaves an entry to alter. Without it AlteraCadastro
    // only warns, as alteraOnFreshWindowWarns shows.
    e.comandos.setCaixasetores(carregado());
    e.comandos.AtualizaGUI();
    e.comandos.campos().txtNome = QStringLiteral("Conta de luz corrigida");
    // Set before the command so that the update's own reply is lost. A count of 2 also loses the
    // reply to the next request.
    e.canal.respostasPerdidas = perdidas;
    e.comandos.AlteraCadastro();
}

// A new entry (with `historico`, when given) saved with "Incluir Novo"
// while the server's reply is lost.
void salvaSemConfirmacao(Editor& e, const QString& historico = QString())
{
    // A helper is needed because every save must pass the field checks before anything is sent.
    // Only then can the lost reply be the cause of the unconfirmed state.
    preenche(e.comandos.campos());
    if (!historico.isEmpty())
        e.comandos.campos().txtNome = historico;
    // Exactly one lost reply: the save's own. Whatever the test scripts next answers the settling
    // requests.
    e.canal.respostasPerdidas = 1;
    e.comandos.IncluiLancamento();
}

} // namespace

class tst_ComandosLancamento : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // With the clock fixed at 15/03/2024 09:00, incluiNovoGetsNumber expects the month
        // 01/03/2024, alteraLoadedExpenseEntry expects the stamp "15/03/2024 09:00:00", and the
        // search in incluiNovoRespostaPerdida covers the single day 15/03/2024.
        Relogio::fixa(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        // Rebuilt on every run because pendenciasSobrevivemAoFim switches the global user to
        // "joao" partway through. Department 7 "SETOR 7" is the sector matched by carregado and by
        // the checks on sent strings.
        clsUsuario u;
        u.usuario = QStringLiteral("maria");
        u.departamento.idDepartamento = 7;
        u.departamento.dsDepartamento = QStringLiteral("SETOR 7");
        usuarioLogado = u;
    }

    // A confirmed new entry: one request, one success box, the server's number shown, and the
    // local copy written before the box.
    void incluiNovoGetsNumber()
    {
        Caixa::Gravador gravador;
        Editor e;
        e.copia.gravador = &gravador;
        preenche(e.comandos.campos());
        // Code 7 is the only reply the save waits for, as the check on esperadosPorPedido below
        // shows.
        e.canal.respostas << resposta(7, 1234);
        e.comandos.IncluiLancamento();
        QCOMPARE(e.canal.enviados.size(), 1);
        // A new entry is sent with number 0. The number shown afterwards comes only from the
        // reply.
        QVERIFY(e.canal.enviados[0].startsWith(QLatin1String("6|0|")));
        QCOMPARE(e.canal.esperadosPorPedido[0], QList<qint32>{7});
        const clsAgenda r = enviado(e.canal.enviados[0]);
        // From preenche's form: the empty history goes as ".", and the unused expense column goes
        // as "0,00" next to the 150,00 income.
        QCOMPARE(r.nome, QStringLiteral("."));
        QCOMPARE(r.IGREJA, QStringLiteral("VILA NOVA"));
        QCOMPARE(r.bairro, QStringLiteral("0,00"));
        QCOMPARE(r.n, QStringLiteral("150,00"));
        // The month is never typed here. With the clock fixed at 15/03/2024, the month goes as
        // 01/03/2024 and as 03/2024 in niver.
        QCOMPARE(r.nascido, QStringLiteral("01/03/2024"));
        QCOMPARE(r.niver, QStringLiteral("03/2024"));
        QCOMPARE(r.departamento.idDepartamento, 7);
        QCOMPARE(gravador.mostradas.size(), 1);
        QCOMPARE(gravador.mostradas[0].titulo, QStringLiteral("SALVOU"));
        QCOMPARE(gravador.mostradas[0].texto, QStringLiteral("Registro SALVO com sucesso"));
        QCOMPARE(e.comandos.campos().txtNFicha, QStringLiteral("1234"));
        QCOMPARE(e.comandos.campos().txtn, QStringLiteral("150,00")); // shown from the saved record
        QCOMPARE(e.copia.chamadas, QStringList{QStringLiteral("grava 1234")});
        // On disk before the box: a program ended while it is up keeps it.
        QCOMPARE(e.copia.caixasAntes, QList<qsizetype>{0});
        // Focus returns to the account field for the next entry.
        QCOMPARE(e.comandos.tomaFoco(), QStringLiteral("txtconta"));
    }

    // With no reply scripted and none marked lost, the editor treats the save as a reply lacking a
    // number. It shows the blank-number box, nothing is left pending, no copy is written and the
    // focus goes to the posting date.
    void incluiNovoWithoutReply()
    {
        Caixa::Gravador gravador;
        Editor e;
        preenche(e.comandos.campos());
        e.comandos.IncluiLancamento();
        QCOMPARE(e.canal.enviados.size(), 1);
        QCOMPARE(gravador.mostradas.size(), 1);
        QCOMPARE(gravador.mostradas[0].texto,
                 QStringLiteral(" O Campo NUMERO DE LANÇAMENTO NÃO pode estar em BRANCO. Você deve PREENCHER TODOS "
                                "OS CAMPOS OBRIGATORIOS! "));
        QCOMPARE(e.comandos.tomaFoco(), QStringLiteral("txtdataadmissao"));
        QCOMPARE(e.copia.chamadas, QStringList());
        // No number was adopted, so the editor's held record still has 0.
        QCOMPARE(e.comandos.caixasetores().numeroFicha, 0);
    }

    // The reply to a new entry's save is lost: the outcome is told to be
    // unknown, and the next "Incluir Novo" first looks for it on the server,
    // then, not there, repeats that same save, takes the stored number and
    // writes the local copy once.
    void incluiNovoRespostaPerdida()
    {
        Caixa::Gravador gravador;
        Editor e;
        preenche(e.comandos.campos());
        e.comandos.campos().txtNome = QStringLiteral("Oferta");
        // Two losses: the save's reply, and then the reply to the search made by the next "Incluir
        // Novo".
        e.canal.respostasPerdidas = 2;
        e.comandos.IncluiLancamento();
        QCOMPARE(e.canal.enviados.size(), 1);
        QVERIFY(e.comandos.temSalvamentoPendente());
        QCOMPARE(gravador.mostradas.size(), 1);
        QCOMPARE(gravador.mostradas[0].titulo, QStringLiteral("Lançamento Não Confirmado"));
        QCOMPARE(e.comandos.campos().txtNome, QStringLiteral("Oferta"));
        QCOMPARE(e.copia.chamadas, QStringList());

        // Still no reply: kept, nothing new sent.
        Relogio::fixa(QDateTime(QDate(2024, 3, 15), QTime(9, 5)));
        e.comandos.IncluiLancamento();
        QCOMPARE(e.canal.enviados.size(), 2);
        // The search carries the history, the posting day as both ends of the range, and the
        // department id and name from init's user.
        QCOMPARE(e.canal.enviados[1], QStringLiteral("12|0|Oferta|15/03/2024|15/03/2024|7|SETOR 7"));
        QVERIFY(e.comandos.temSalvamentoPendente());

        // "14" answers the search with "not there", which leads to the same save being sent again.
        // Then code 7 with 1234 confirms it.
        e.canal.respostas << QStringLiteral("14") << resposta(7, 1234, QStringLiteral("Oferta"));
        e.comandos.IncluiLancamento();
        QCOMPARE(e.canal.enviados.size(), 4);
        // Each retry repeats the same search and then the byte-identical save, so the server
        // receives no new or altered entry.
        QCOMPARE(e.canal.enviados[2], e.canal.enviados[1]);
        QCOMPARE(e.canal.enviados[3], e.canal.enviados[0]);
        QVERIFY(!e.comandos.temSalvamentoPendente());
        QCOMPARE(e.copia.chamadas, QStringList{QStringLiteral("grava 1234")});
        QCOMPARE(gravador.mostradas.last().texto,
                 QStringLiteral("O lançamento que ficou sem confirmação está salvo com o número 1234."));
        QCOMPARE(e.comandos.campos().txtNFicha, QStringLiteral("1234"));
        // The typed history survives all the retries, and the number from the late confirmation is
        // shown beside it.
        QCOMPARE(e.comandos.campos().txtNome, QStringLiteral("Oferta"));
        QCOMPARE(e.comandos.caixasetores().numeroFicha, 1234);
    }

    // The server stored the save and only its reply was lost: the search
    // finds the very entry (its capture stamp among the rest) and it is not
    // sent again, which a server that does not recognise repeats would
    // store twice. Another entry typed alike does not count.
    void pendenteAchadoNaoEReenviado()
    {
        Caixa::Gravador gravador;
        Editor e;
        salvaSemConfirmacao(e, QStringLiteral("Oferta"));
        QVERIFY(e.comandos.temSalvamentoPendente());

        // The search reply is built from the very record that was sent, so the two can differ only
        // in the number the server gives it.
        clsAgenda guardado = enviado(e.canal.enviados[0]);
        guardado.numeroFicha = 1240;
        // parecido differs from the sent record only in number and capture stamp, and it comes
        // first in the reply. Settling on 1240 therefore shows that the editor matches on the
        // stamp rather than taking the first hit.
        clsAgenda parecido = guardado;
        parecido.numeroFicha = 1239;
        parecido.datausuario = QStringLiteral("15/03/2024 08:59:58");
        e.canal.respostas << clsAgenda::collectionToPipeStringWithCommand({parecido, guardado}, Codigo::Encontrados);
        e.comandos.ConferePendencias();
        // Only the search went out. The save was not sent a second time.
        QCOMPARE(e.canal.enviados.size(), 2);
        QVERIFY(e.canal.enviados[1].startsWith(QLatin1String("12|0|Oferta|")));
        QVERIFY(!e.comandos.temSalvamentoPendente());
        QCOMPARE(e.copia.chamadas, QStringList{QStringLiteral("grava 1240")});
        QCOMPARE(gravador.mostradas.last().texto,
                 QStringLiteral("O lançamento que ficou sem confirmação está salvo com o número 1240."));
        QCOMPARE(e.comandos.campos().txtNFicha, QStringLiteral("1240"));
    }

    // After the unconfirmed save the user clears the form and types another
    // entry: the pending one is settled, then the new one is saved too.
    void outroLancamentoDepoisDoPendente()
    {
        Caixa::Gravador gravador;
        Editor e;
        // The helper loses the save's single reply, so the next contact has to settle "EBD
        // pendente".
        salvaSemConfirmacao(e, QStringLiteral("EBD pendente"));
        QVERIFY(e.comandos.temSalvamentoPendente());

        // Clearing the form does not drop the pending save. It is still sent again before the new
        // entry.
        e.comandos.LimpaCadastro();
        preenche(e.comandos.campos());
        e.comandos.campos().txtNome = QStringLiteral("Outro voto");
        e.comandos.campos().txtn = QStringLiteral("7,00");
        // Replies in request order: the search says not found, the repeated pending save becomes
        // 2022, and the new entry becomes 2023.
        e.canal.respostas << QStringLiteral("14") << resposta(7, 2022, QStringLiteral("EBD pendente"))
                          << resposta(7, 2023, QStringLiteral("Outro voto"));
        e.comandos.IncluiLancamento();
        QCOMPARE(e.canal.enviados.size(), 4);
        // Order on the wire: the lost save, the search, the same save again, then the new entry.
        QCOMPARE(e.canal.enviados[2], e.canal.enviados[0]);
        QCOMPARE(enviado(e.canal.enviados[3]).nome, QStringLiteral("Outro voto"));
        QVERIFY(!e.comandos.temSalvamentoPendente());
        QCOMPARE(e.copia.chamadas, (QStringList{QStringLiteral("grava 2022"), QStringLiteral("grava 2023")}));
        // The form ends on the new entry, so the box is the ordinary success text, not the note
        // about the late save.
        QCOMPARE(e.comandos.campos().txtNFicha, QStringLiteral("2023"));
        QCOMPARE(gravador.mostradas.last().texto, QStringLiteral("Registro SALVO com sucesso"));
    }

    // The reply to a delete is lost, and the server did delete the entry:
    // asked again, the editor finds it gone and removes the local copy
    // instead of getting the server's refusal.
    void exclusaoSemResposta()
    {
        Caixa::Gravador gravador;
        Editor e;
        e.comandos.setCaixasetores(carregado());
        e.comandos.AtualizaGUI();
        // Only the delete's reply is lost. ExcluiLancamento then returns false, writes no copy and
        // leaves a delete pending.
        e.canal.respostasPerdidas = 1;
        QVERIFY(!e.comandos.ExcluiLancamento());
        QCOMPARE(e.copia.chamadas, QStringList());
        QCOMPARE(gravador.mostradas.last().titulo, QStringLiteral("Exclusão Não Confirmada"));
        QVERIFY(e.comandos.temExclusaoPendente());

        // On the retry the editor first searches for 1532. The reply "14" is taken as the entry
        // already being gone, so the delete is not sent again.
        e.canal.respostas << QStringLiteral("14");
        QVERIFY(e.comandos.ExcluiLancamento());
        QCOMPARE(e.canal.enviados.size(), 2);
        QVERIFY(e.canal.enviados[0].startsWith(QLatin1String("10|1532|")));
        QVERIFY(e.canal.enviados[1].startsWith(QLatin1String("12|1532|")));
        // Even without a delete reply, the local copy is removed once the search shows the entry
        // is gone.
        QCOMPARE(e.copia.chamadas, QStringList{QStringLiteral("exclui 1532")});
        QCOMPARE(gravador.mostradas.last().titulo, QStringLiteral("Excluiu"));

        // Still there: deleted now as usual.
        e.comandos.setCaixasetores(carregado());
        e.canal.respostasPerdidas = 1;
        QVERIFY(!e.comandos.ExcluiLancamento());
        // This time the search finds 1532 (code 13), so the delete is sent as usual and the plain
        // "11" confirms it. That makes five requests: lost delete, search, lost delete, search,
        // delete.
        e.canal.respostas << resposta(13, 1532) << QStringLiteral("11");
        QVERIFY(e.comandos.ExcluiLancamento());
        QCOMPARE(e.canal.enviados.size(), 5);
        QVERIFY(e.canal.enviados[4].startsWith(QLatin1String("10|1532|")));
        QCOMPARE(e.copia.chamadas, (QStringList{QStringLiteral("exclui 1532"), QStringLiteral("exclui 1532")}));
    }

    // A delete left without a reply is settled at the next request of any
    // kind by whether the server still has the entry; leaving before that
    // asks first.
    void exclusaoPendenteConferida_data()
    {
        QTest::addColumn<bool>("noServidor");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QStringList>("copia");
        // The two outcomes of a pending delete: the server no longer has the entry, so the copy is
        // removed; or it still has it, so the delete is reported as not done and the copy is kept.
        QTest::newRow("deleted, reply lost") << false << "Excluiu" << QStringList{u"exclui 1532"_qs};
        QTest::newRow("never arrived") << true << "Exclusão Não Feita" << QStringList();
    }
    void exclusaoPendenteConferida()
    {
        QFETCH(bool, noServidor);
        QFETCH(QString, titulo);
        QFETCH(QStringList, copia);
        Caixa::Gravador gravador;
        Editor e;
        e.comandos.setCaixasetores(carregado());
        e.comandos.AtualizaGUI();
        // Two losses: the delete's reply, and the reply to the next request.
        e.canal.respostasPerdidas = 2;
        QVERIFY(!e.comandos.ExcluiLancamento());
        // Answering "Não" to the question about leaving keeps the program open.
        gravador.proximaResposta(Caixa::Resposta::Nao);
        QVERIFY(!e.comandos.PodeSair());
        QCOMPARE(gravador.mostradas.last().titulo, QStringLiteral("Exclusão Não Confirmada"));
        QVERIFY(gravador.mostradas.last().texto.contains(QStringLiteral("exclusão do lançamento 1532")));
        QCOMPARE(e.copia.chamadas, QStringList());

        // The first reply answers the search for 1532 made to settle the delete. The second
        // answers the user's own search for 5, which is sent only after that.
        e.canal.respostas << (noServidor ? encontrado(carregado()) : QStringLiteral("14")) << QStringLiteral("14");
        clsFiltroBusca filtro;
        filtro.numeroFicha = 5;
        e.comandos.ConsultaNumeroFicha(filtro);
        // The settling search goes out just before the user's request.
        QVERIFY(e.canal.enviados[e.canal.enviados.size() - 2].startsWith(QLatin1String("12|1532|")));
        QVERIFY(e.canal.enviados.last().startsWith(QLatin1String("12|5|")));
        QVERIFY(!e.comandos.temExclusaoPendente());
        QCOMPARE(e.copia.chamadas, copia);
        QVERIFY(std::any_of(gravador.mostradas.cbegin(), gravador.mostradas.cend(),
                            [&](const auto& m) { return m.titulo == titulo; }));
        // With the delete settled, leaving no longer asks.
        QVERIFY(e.comandos.PodeSair());
    }

    // What is left unconfirmed outlives the program (a power cut before the
    // next contact): the next run of the same user and sector takes it up and
    // settles it; another user's run does not.
    void pendenciasSobrevivemAoFim_data()
    {
        QTest::addColumn<QString>("pedido");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QStringList>("copia");
        // One row per kind of unconfirmed request, with the box and the local-copy call expected
        // once it is settled on the next run.
        QTest::newRow("save") << "salvar"
                              << "SALVOU" << QStringList{u"grava 77"_qs};
        QTest::newRow("update") << "alterar"
                                << "ALTERADO" << QStringList{u"atualiza 1532"_qs};
        QTest::newRow("delete") << "excluir"
                                << "Excluiu" << QStringList{u"exclui 1532"_qs};
    }
    void pendenciasSobrevivemAoFim()
    {
        QFETCH(QString, pedido);
        QFETCH(QString, titulo);
        QFETCH(QStringList, copia);
        Caixa::Gravador gravador;
        QTemporaryDir dir;
        // Notes go to a file in a temporary directory, so each run starts with none and nothing
        // outside the test is touched.
        const PendenciasGuardadas guardadas(dir.filePath(QStringLiteral("pendencias.json")));
        QString primeiro;
        bool guardadoAoEnviar = false;
        {
            Editor e;
            // Stamps author and time on the form the way the window does, so the sent request has
            // a user and stamp to compare with autores later.
            FichaMembro::MarcaAutoria(e.comandos.campos(), usuarioLogado, Relogio::agora()); // as the window does
            e.comandos.defineGuardadas(&guardadas);
            // On disk while the request is under way: a program ended with
            // the time-out's box still up settles it too.
            e.canal.aoEnviar = [&](const QString&) {
                // Sampled at the moment the request leaves. A note that exists only after the
                // reply, or only on exit, would leave this false.
                guardadoAoEnviar = !guardadas.le(QStringLiteral("maria"), 7).vazia();
            };
            if (pedido == u"salvar"_qs) {
                salvaSemConfirmacao(e);
            } else if (pedido == u"alterar"_qs) {
                alteraSemConfirmacao(e, 1);
            } else {
                e.comandos.setCaixasetores(carregado());
                e.comandos.AtualizaGUI();
                e.canal.respostasPerdidas = 1;
                e.comandos.ExcluiLancamento();
            }
            // The first request of the first run. Later checks compare the repeated save, and the
            // authorship kept in the copy, against it.
            primeiro = e.canal.enviados.value(0);
            // Leaving, the user is told it is settled at the next login.
            gravador.proximaResposta(Caixa::Resposta::Nao);
            QVERIFY(!e.comandos.PodeSair());
            QVERIFY(gravador.mostradas.last().texto.contains(u"quando você entrar de novo neste computador"_qs));
        } // the program ends here, without settling it
        QVERIFY(guardadoAoEnviar);
        // The notes file must be readable by neither the group nor others.
        QCOMPARE(QFile::permissions(dir.filePath(QStringLiteral("pendencias.json"))) &
                     (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());

        const std::optional<clsUsuario> maria = usuarioLogado;
        // Another user on the same computer and sector must not take maria's notes.
        usuarioLogado->usuario = QStringLiteral("joao");
        {
            Editor outro;
            outro.comandos.defineGuardadas(&guardadas);
            QVERIFY(!outro.comandos.RetomaPendencias());
        }
        // Restores the user saved in maria before the second run.
        usuarioLogado = maria;

        Editor e;
        e.comandos.defineGuardadas(&guardadas);
        // The next run of the same user and sector picks up the note.
        QVERIFY(e.comandos.RetomaPendencias());
        // Replies for settling: a save is searched for, not found ("14") and sent again as 77; an
        // update is found as it was sent; a delete's search finds nothing.
        if (pedido == u"salvar"_qs)
            e.canal.respostas << QStringLiteral("14") << resposta(7, 77);
        else
            e.canal.respostas << (pedido == u"alterar"_qs ? encontrado(enviado(primeiro)) : QStringLiteral("14"));
        e.comandos.ConferePendencias();
        if (pedido == u"salvar"_qs)
            QCOMPARE(e.canal.enviados.value(1), primeiro); // not found: the same save again
        QCOMPARE(gravador.mostradas.last().titulo, titulo);
        QCOMPARE(e.copia.chamadas, copia);
        if (pedido != u"excluir"_qs) {
            // Who saved it and when reach the local copy as they were sent.
            const clsAgenda original = enviado(primeiro);
            QVERIFY(!original.usuario.isEmpty());
            // The author and stamp reach the copy as they were in the first run's request, not as
            // the settling run's user and clock would give them.
            QCOMPARE(e.copia.autores, QStringList{original.usuario + u' ' + original.datausuario});
        }
        Editor depois;
        depois.comandos.defineGuardadas(&guardadas);
        // Once settled, the note is gone and the empty notes file is removed.
        QVERIFY(!depois.comandos.RetomaPendencias());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("pendencias.json"))));

        // A confirmed save leaves nothing to settle.
        preenche(depois.comandos.campos());
        depois.canal.respostas << resposta(7, 78);
        depois.comandos.IncluiLancamento();
        // A save confirmed at once leaves no note, so the file is not created again.
        QCOMPARE(depois.comandos.campos().txtNFicha, QStringLiteral("78"));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("pendencias.json"))));
    }

    // A notes file that cannot be read (damaged, edited by hand) may hold
    // other users' notes: it is kept aside, not written over.
    void pendenciasIlegiveisGuardadasAParte()
    {
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("pendencias.json"));
        // Ends partway through a value, so the file cannot be read as JSON.
        const QByteArray estragado = "{\"7@joao\": {\"exclusao\": 12";
        {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(estragado), estragado.size());
        }
        const PendenciasGuardadas guardadas(arquivo);
        // A damaged file reads as having no notes rather than failing.
        QVERIFY(guardadas.le(QStringLiteral("maria"), 7).vazia());
        Pendencias p;
        p.exclusao = 1532;
        // Writing a note for maria succeeds; the damaged contents are moved aside first rather
        // than overwritten.
        QVERIFY(guardadas.grava(QStringLiteral("maria"), 7, p));
        QCOMPARE(guardadas.le(QStringLiteral("maria"), 7).exclusao, 1532);
        const QStringList aparte =
            QDir(dir.path()).entryList({QStringLiteral("pendencias.json.ilegivel-*")}, QDir::Files);
        // Exactly one file was set aside, and it holds the damaged bytes unchanged.
        QCOMPARE(aparte.size(), 1);
        QFile guardado(dir.filePath(aparte.constFirst()));
        QVERIFY(guardado.open(QIODevice::ReadOnly));
        QCOMPARE(guardado.readAll(), estragado);
    }

    // A second copy of the program for the same user cannot take the
    // notes over; another user's can, and a copy that ended frees them.
    void pendenciasReservadasPorUmaCopia()
    {
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("pendencias.json"));
        auto primeira = std::make_unique<PendenciasGuardadas>(arquivo);
        // Reservation is per user and sector. A second object on the same file cannot reserve
        // maria/7 while the first holds it, but can reserve joao/7.
        QVERIFY(primeira->reserva(QStringLiteral("maria"), 7));
        PendenciasGuardadas segunda(arquivo);
        QVERIFY(!segunda.reserva(QStringLiteral("maria"), 7));
        QVERIFY(segunda.reserva(QStringLiteral("joao"), 7));
        // Destroying the first holder frees maria/7 for a later one.
        primeira.reset();
        PendenciasGuardadas terceira(arquivo);
        QVERIFY(terceira.reserva(QStringLiteral("maria"), 7));

        // Through the editor's commands: the second copy keeps no notes and
        // says why.
        Caixa::Gravador gravador;
        // A separate file, so the reservations made above do not affect this part.
        const QString outro = dir.filePath(QStringLiteral("outras.json"));
        PendenciasGuardadas daPrimeira(outro);
        PendenciasGuardadas daSegunda(outro);
        Editor um;
        Editor dois;
        QVERIFY(um.comandos.AssumeGuardadas(daPrimeira));
        // The second editor for the same user fails to take the notes. AvisaOutraCopia then tells
        // the user that the program is already open and names the user.
        QVERIFY(!dois.comandos.AssumeGuardadas(daSegunda));
        dois.comandos.AvisaOutraCopia();
        QCOMPARE(gravador.mostradas.last().titulo, QStringLiteral("Programa Já Aberto"));
        QVERIFY(gravador.mostradas.last().texto.contains(usuarioLogado->usuario));
    }

    // A search from a row of the recent list found nothing: the user may
    // remove its local copy. Never for another sector's row, which this
    // user's search cannot find although it is there.
    void retiraCopiaSemLancamento_data()
    {
        QTest::addColumn<QString>("setor");
        QTest::addColumn<bool>("sim");
        QTest::addColumn<int>("perguntas");
        QTest::addColumn<QStringList>("copia");
        // The question is asked only when the local row's sector is the user's "SETOR 7"; another
        // sector's row and a missing row ask nothing. The answer decides whether the copy is
        // removed.
        QTest::newRow("removed") << "SETOR 7" << true << 1 << QStringList{u"exclui 1532"_qs};
        QTest::newRow("kept") << "SETOR 7" << false << 1 << QStringList();
        QTest::newRow("another sector's row") << "SETOR 2" << true << 0 << QStringList();
        QTest::newRow("no local row") << "" << true << 0 << QStringList();
    }
    void retiraCopiaSemLancamento()
    {
        QFETCH(QString, setor);
        QFETCH(bool, sim);
        QFETCH(int, perguntas);
        QFETCH(QStringList, copia);
        Caixa::Gravador gravador;
        // The answer is scripted before the editor exists, and is used only if the question is
        // asked.
        gravador.proximaResposta(sim ? Caixa::Resposta::Sim : Caixa::Resposta::Nao);
        Editor e;
        if (!setor.isEmpty())
            e.copia.setor = setor;
        e.comandos.OfereceRetirarCopia(1532);
        QCOMPARE(gravador.mostradas.size(), perguntas);
        if (perguntas)
            QCOMPARE(gravador.mostradas[0].titulo, QStringLiteral("Lançamento Excluído"));
        QCOMPARE(e.copia.chamadas, copia);
        // Offering to remove the copy never contacts the server.
        QCOMPARE(e.canal.enviados, QStringList());
    }

    // Any other request of the editor settles the pending save first.
    void pendenteConferidoNaProximaRequisicao()
    {
        Caixa::Gravador gravador;
        Editor e;
        salvaSemConfirmacao(e);
        QVERIFY(e.comandos.temSalvamentoPendente());

        // Replies in request order: the settling search finds nothing, the repeated save becomes
        // 77, then "14" answers the user's search for 5.
        e.canal.respostas << QStringLiteral("14") << resposta(7, 77) << QStringLiteral("14");
        clsFiltroBusca filtro;
        filtro.numeroFicha = 5;
        e.comandos.ConsultaNumeroFicha(filtro);
        // The search for 5 goes out only after the pending save is searched for and sent again.
        QCOMPARE(e.canal.enviados.size(), 4);
        QCOMPARE(e.canal.enviados[2], e.canal.enviados[0]);
        QVERIFY(e.canal.enviados[3].startsWith(QLatin1String("12|5|")));
        QVERIFY(!e.comandos.temSalvamentoPendente());
        QCOMPARE(e.copia.chamadas, QStringList{QStringLiteral("grava 77")});
    }

    void incluiNovoRefusals_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("texto");
        // Each row breaks one field of a form that is otherwise valid and gives the exact box
        // text. Nothing is sent in any case.
        QTest::newRow("empty month") << "txtnascido"
                                     << ""
                                     << " O Campo MES DE REFERENCIA NÃO pode estar em BRANCO. Você deve PREENCHER! ";
        QTest::newRow("loaded entry") << "txtNFicha"
                                      << "77"
                                      << "Para que seja gerado um novo cadastro, limpe o formulario";
        QTest::newRow("pipe in history") << "txtNome"
                                         << "luz|agua"
                                         << "O campo \"Historico\" não pode conter o caractere \"|\".";
        QTest::newRow("no amount") << "txtn"
                                   << ""
                                   << " O Campo VALOR NÃO pode estar em BRANCO. Você deve PREENCHER! ";
        QTest::newRow("impossible posting date")
            << "txtdataadmissao"
            << "31/02/2021"
            << "O campo \"Data de Lanc.\" não é uma data válida (dd/mm/aaaa): \"31/02/2021\".";
        QTest::newRow("income not amount")
            << "txtn"
            << "cem"
            << "O campo \"VR. - Entrada\" deve conter um valor em reais, por exemplo 1.234,50.";
    }
    void incluiNovoRefusals()
    {
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        Caixa::Gravador gravador;
        Editor e;
        CamposLancamento& c = e.comandos.campos();
        preenche(c);
        // Points at the field named in the row, so a single test body can cover every case.
        // Anything not listed falls through to txtn.
        QString* alvo = campo == QLatin1String("txtnascido")        ? &c.txtnascido
                        : campo == QLatin1String("txtNFicha")       ? &c.txtNFicha
                        : campo == QLatin1String("txtNome")         ? &c.txtNome
                        : campo == QLatin1String("txtdataadmissao") ? &c.txtdataadmissao
                                                                    : &c.txtn;
        *alvo = valor;
        e.comandos.IncluiLancamento();
        QCOMPARE(e.canal.enviados, QStringList());
        QCOMPARE(gravador.mostradas.size(), 1);
        QTEST(gravador.mostradas[0].texto, "texto");
        // A typed number refuses a new entry without moving the focus to txtNFicha, so that row
        // skips the focus check.
        if (campo != QLatin1String("txtNFicha"))
            QCOMPARE(e.comandos.tomaFoco(), campo);
    }

    void alteraOnFreshWindowWarns_data()
    {
        QTest::addColumn<QString>("numero");
        // All three rows count as nothing loaded, including a number typed by hand and "0".
        QTest::newRow("fresh window") << QString();
        QTest::newRow("number typed, no entry loaded") << QStringLiteral("1532");
        QTest::newRow("number 0") << QStringLiteral("0");
    }
    void alteraOnFreshWindowWarns()
    {
        QFETCH(QString, numero);
        Caixa::Gravador gravador;
        Editor e;
        e.comandos.campos().txtNFicha = numero;
        int consultas = 0;
        // The account lookup the window hooks in. It is called once even when the alteration is
        // refused.
        e.comandos.defineConsultaConta([&] { ++consultas; });
        e.comandos.AlteraCadastro();
        QCOMPARE(consultas, 1);
        QCOMPARE(e.canal.enviados, QStringList());
        QCOMPARE(gravador.mostradas.size(), 1);
        QCOMPARE(gravador.mostradas[0].titulo, QStringLiteral("Opção Inválida"));
        QCOMPARE(gravador.mostradas[0].texto, QStringLiteral("Primeiro localize um cadastro"));
    }

    void alteraLoadedExpenseEntry()
    {
        Caixa::Gravador gravador;
        Editor e;
        e.copia.gravador = &gravador;
        e.comandos.setCaixasetores(carregado());
        e.comandos.AtualizaGUI();
        // Turns the loaded entry into an expense. txtn still holds 50,00, but the expense amount
        // comes from txtbairro.
        e.comandos.campos().txttipo = QStringLiteral("Saida");
        e.comandos.campos().txtn = QStringLiteral("50,00");
        e.comandos.campos().txtbairro = QStringLiteral("99,90");
        e.canal.respostas << resposta(7, 1532);
        e.comandos.AlteraCadastro();
        QCOMPARE(e.canal.enviados.size(), 1);
        const clsAgenda r = enviado(e.canal.enviados[0]);
        QCOMPARE(r.numeroFicha, 1532);
        // For an expense the income goes as "0,00" and the expense as the 99,90 typed in
        // txtbairro. The 50,00 in txtn is not sent.
        QCOMPARE(r.n, QStringLiteral("0,00"));
        QCOMPARE(r.saida, QStringLiteral("99,90"));
        QCOMPARE(r.entidade, QStringLiteral("IGREJA X"));
        // An update sends the month as 03/2024, unlike the 01/03/2024 of a new entry.
        QCOMPARE(r.nascido, QStringLiteral("03/2024"));
        // The capture stamp is the fixed clock at the moment of the update.
        QCOMPARE(r.datausuario, QStringLiteral("15/03/2024 09:00:00"));
        QCOMPARE(gravador.mostradas.size(), 1);
        QCOMPARE(gravador.mostradas[0].texto, QStringLiteral("Registro ALTERADO com sucesso"));
        QCOMPARE(e.copia.chamadas, QStringList{QStringLiteral("atualiza 1532")});
        QCOMPARE(e.copia.caixasAntes, QList<qsizetype>{0});
        // Ready for the next entry of the same congregation and month.
        QCOMPARE(e.comandos.campos().txtNFicha, QString());
        QCOMPARE(e.comandos.campos().txtNome, QString());
        QCOMPARE(e.comandos.campos().txtIGREJA, QStringLiteral("VILA NOVA"));
        QCOMPARE(e.comandos.campos().txtnascido, QStringLiteral("03/2024"));
        // The held record is cleared with the form, so the next command cannot act on 1532 again.
        QCOMPARE(e.comandos.caixasetores().numeroFicha, 0);
        QCOMPARE(e.comandos.tomaFoco(), QStringLiteral("txtconta"));
    }

    // An update that is not confirmed stays on screen, to be sent again; the
    // server may have stored it, so it is sent again at the next contact
    // and then kept in the local copy.
    void alteraSemResposta()
    {
        Caixa::Gravador gravador;
        Editor e;
        alteraSemConfirmacao(e, 1);
        QCOMPARE(e.canal.enviados.size(), 1);
        QCOMPARE(gravador.mostradas.last().titulo, QStringLiteral("Alteração Não Confirmada"));
        QCOMPARE(e.copia.chamadas, QStringList());
        // An unconfirmed update keeps both the form and the held record on 1532, so the next
        // "Alterar Cadastro" can send it again.
        QCOMPARE(e.comandos.campos().txtNFicha, QStringLiteral("1532"));
        QCOMPARE(e.comandos.campos().txtNome, QStringLiteral("Conta de luz corrigida"));
        QCOMPARE(e.comandos.caixasetores().numeroFicha, 1532);

        // The server still holds the entry as it was loaded: the change
        // never arrived, and is sent again before the next request.
        e.canal.respostas << encontrado(carregado()) << resposta(7, 1532, QStringLiteral("Conta de luz corrigida"))
                          << resposta(7, 1532, QStringLiteral("Conta de luz corrigida"));
        e.comandos.AlteraCadastro();
        QCOMPARE(e.canal.enviados.size(), 4);
        QVERIFY(e.canal.enviados[1].startsWith(QLatin1String("12|1532|")));
        QCOMPARE(enviado(e.canal.enviados[2]).nome, QStringLiteral("Conta de luz corrigida"));
        QCOMPARE(enviado(e.canal.enviados[3]).nome, QStringLiteral("Conta de luz corrigida"));
        // Both confirmations update the local copy, one for the repeated change and one for the
        // new request.
        QCOMPARE(e.copia.chamadas, (QStringList{QStringLiteral("atualiza 1532"), QStringLiteral("atualiza 1532")}));
        // The successful update clears the held record, as in alteraLoadedExpenseEntry.
        QCOMPARE(e.comandos.caixasetores().numeroFicha, 0);

        // Settled: the next request sends only itself.
        e.canal.respostas << resposta(7, 1532, QStringLiteral("Conta de luz corrigida"));
        e.comandos.setCaixasetores(carregado());
        e.comandos.AtualizaGUI();
        e.comandos.AlteraCadastro();
        QCOMPARE(e.canal.enviados.size(), 5);
    }

    // Leaving while an update is still unconfirmed asks, naming the update.
    void sairComAlteracaoPendentePergunta()
    {
        Caixa::Gravador gravador;
        Editor e;
        // Two losses, so the update's reply is lost and the update stays pending while the exit
        // question is answered.
        alteraSemConfirmacao(e, 2);
        gravador.proximaResposta(Caixa::Resposta::Nao);
        QVERIFY(!e.comandos.PodeSair());
        QCOMPARE(gravador.mostradas.last().titulo, QStringLiteral("Alteração Não Confirmada"));
        // Answering "Não" keeps the update pending.
        QVERIFY(gravador.mostradas.last().texto.contains(QStringLiteral("alteração do lançamento 1532")));
        QVERIFY(e.comandos.temAlteracaoPendente());
    }

    // An update left without a reply is settled by what the server holds
    // at the next contact: the change itself (its reply was lost), or the
    // entry changed or deleted on another computer since, which sending
    // the change again would undo.
    void alteracaoPendenteConferida_data()
    {
        QTest::addColumn<QString>("noServidor");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QStringList>("copia");
        // Three states the search can find: the entry as the change sent it, the entry with
        // another history, or no entry ("14"). Only the first updates the copy; the others keep it
        // as it was.
        QTest::newRow("the change arrived") << "alterado"
                                            << "ALTERADO" << QStringList{u"atualiza 1532"_qs};
        QTest::newRow("changed elsewhere since") << "outro"
                                                 << "Alteração Não Enviada" << QStringList();
        QTest::newRow("deleted elsewhere since") << "nada"
                                                 << "Alteração Não Enviada" << QStringList();
    }
    void alteracaoPendenteConferida()
    {
        QFETCH(QString, noServidor);
        QFETCH(QString, titulo);
        QFETCH(QStringList, copia);
        Caixa::Gravador gravador;
        Editor e;
        alteraSemConfirmacao(e, 1);
        QCOMPARE(gravador.mostradas.last().titulo, QStringLiteral("Alteração Não Confirmada"));

        clsAgenda outro = carregado();
        outro.nome = QStringLiteral("Conta de luz de março, corrigida no outro computador");
        // "alterado" echoes the lost request itself, and "outro" is the loaded entry with a
        // different history.
        e.canal.respostas << (noServidor == u"alterado"_qs ? encontrado(enviado(e.canal.enviados[0]))
                              : noServidor == u"outro"_qs  ? encontrado(outro)
                                                           : QStringLiteral("14"));
        e.comandos.ConferePendencias();
        QCOMPARE(e.canal.enviados.size(), 2); // the search, and nothing sent again
        QCOMPARE(gravador.mostradas.last().titulo, titulo);
        if (noServidor != u"alterado"_qs)
            QVERIFY(gravador.mostradas.last().texto.contains(QStringLiteral("não foi enviada de novo")));
        QCOMPARE(e.copia.chamadas, copia);
        QVERIFY(!e.comandos.temAlteracaoPendente());
    }

    void incluiCadastroDuplicate()
    {
        Caixa::Gravador gravador;
        Editor e;
        e.comandos.campos().txtNFicha = QStringLiteral("900");
        e.comandos.campos().txtIGREJA = QStringLiteral("OUTRA");
        // Both typed fields are overridden: the congregation from the form is not sent, and the
        // sector goes from the user's department (7, SETOR 7) instead of "3".
        e.comandos.campos().txtsetor = QStringLiteral("3");
        // The reply repeats the number that was sent, 900. That is the one difference from
        // incluiCadastroShowsTheStoredNumber, where the reply carries 1532 and the save counts as
        // done.
        e.canal.respostas << resposta(9, 900);
        e.comandos.IncluiCadastro();
        QCOMPARE(e.canal.enviados.size(), 1);
        QVERIFY(e.canal.enviados[0].startsWith(QLatin1String("8|900|")));
        const clsAgenda r = enviado(e.canal.enviados[0]);
        QCOMPARE(r.setor, QStringLiteral("7"));
        QCOMPARE(r.setornome, QStringLiteral("SETOR 7"));
        QCOMPARE(gravador.mostradas.size(), 1);
        QCOMPARE(gravador.mostradas[0].titulo, QStringLiteral("Duplicidade de Ficha"));
        QCOMPARE(gravador.mostradas[0].texto, QStringLiteral("Ficha já Exixtente. Não foi Salvo"));
        QCOMPARE(e.comandos.campos().txtNFicha, QString());
        QCOMPARE(e.comandos.campos().txtIGREJA, QString());
        // Even the refused binding leaves the form's book label at "caixasetores".
        QCOMPARE(e.comandos.campos().txtregistro, QStringLiteral("caixasetores"));
        QCOMPARE(e.comandos.tomaFoco(), QStringLiteral("txtNFicha"));
        QCOMPARE(e.copia.chamadas, QStringList());

        // The next save carries the book label until a binding restores it.
        preenche(e.comandos.campos());
        e.canal.respostas << resposta(7, 901);
        e.comandos.IncluiLancamento();
        // The next save still sends that label. After it the form shows "LIVRO" again.
        QCOMPARE(enviado(e.canal.enviados[1]).registro, QStringLiteral("caixasetores"));
        QCOMPARE(e.comandos.campos().txtregistro, QStringLiteral("LIVRO"));
    }

    void incluiCadastroShowsTheStoredNumber()
    {
        Caixa::Gravador gravador;
        Editor e;
        e.comandos.campos().txtNFicha = QStringLiteral("900");
        e.canal.respostas << resposta(9, 1532);
        e.comandos.IncluiCadastro();
        QCOMPARE(gravador.mostradas.size(), 1);
        QCOMPARE(gravador.mostradas[0].texto, QStringLiteral("Registro de MEMBRO SALVO com sucesso"));
        // The form and the held record take the number from the reply (1532), not the 900 that was
        // typed. A registration writes no local copy.
        QCOMPARE(e.comandos.campos().txtNFicha, QStringLiteral("1532"));
        QCOMPARE(e.comandos.caixasetores().numeroFicha, 1532);
        QCOMPARE(e.comandos.campos().txtregistro, QStringLiteral("caixasetores"));
        QCOMPARE(e.copia.chamadas, QStringList());
    }

    void incluiCadastroNumberRefused_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("empty") << ""
                               << "Digite o número do lançamento";
        QTest::newRow("letters") << "12b"
                                 << "Número inválido: use só algarismos";
    }
    void incluiCadastroNumberRefused()
    {
        QFETCH(QString, numero);
        Caixa::Gravador gravador;
        Editor e;
        e.comandos.campos().txtNFicha = numero;
        e.comandos.IncluiCadastro();
        QCOMPARE(e.canal.enviados, QStringList());
        QCOMPARE(gravador.mostradas.size(), 0);
        QTEST(e.comandos.campos().lblNFichaErro, "motivo");
        QCOMPARE(e.comandos.campos().txtNome, QString()); // no defaults filled in
        QCOMPARE(e.comandos.tomaFoco(), QStringLiteral("txtNFicha"));
    }

    void exclusao_data()
    {
        QTest::addColumn<bool>("carregar");
        QTest::addColumn<bool>("sim");
        QTest::addColumn<int>("enviados");
        // Without a loaded entry there is only a warning and no question. With one, "Não" sends
        // nothing and "Sim" sends one delete.
        QTest::newRow("fresh window: warning only") << false << true << 0;
        QTest::newRow("answered No") << true << false << 0;
        QTest::newRow("answered Yes") << true << true << 1;
    }
    void exclusao()
    {
        QFETCH(bool, carregar);
        QFETCH(bool, sim);
        QFETCH(int, enviados);
        Caixa::Gravador gravador;
        // The answer is scripted before the editor exists, so the confirmation question reads it
        // when shown.
        gravador.proximaResposta(sim ? Caixa::Resposta::Sim : Caixa::Resposta::Nao);
        Editor e;
        e.copia.gravador = &gravador;
        if (carregar) {
            e.comandos.setCaixasetores(carregado());
            e.comandos.AtualizaGUI();
        }
        // Scripted in every row but only read when the delete is sent.
        e.canal.respostas << QStringLiteral("11|");
        e.comandos.ConfirmaExclusao();
        QCOMPARE(e.canal.enviados.size(), enviados);
        if (!carregar) {
            QCOMPARE(gravador.mostradas.size(), 1);
            QCOMPARE(gravador.mostradas[0].texto, QStringLiteral("Primeiro localize um cadastro"));
            return;
        }
        QCOMPARE(gravador.mostradas[0].titulo, QStringLiteral("Confirmar Exclusão..."));
        QCOMPARE(gravador.mostradas[0].texto, QStringLiteral("Deseja realmente excluir o Lançamento número: 1532 ?"));
        QCOMPARE(gravador.mostradas[0].botoes, Caixa::Botoes::SimNao);
        // The question's default button is "Não", so a confirming keystroke does not delete.
        QCOMPARE(gravador.mostradas[0].padrao, Caixa::Resposta::Nao);
        if (!sim) {
            QCOMPARE(e.comandos.campos().txtNFicha, QStringLiteral("1532"));
            QCOMPARE(gravador.mostradas.size(), 1);
            return;
        }
        QVERIFY(e.canal.enviados[0].startsWith(QLatin1String("10|1532|")));
        QCOMPARE(gravador.mostradas[1].texto, QStringLiteral("Registro excluido com sucesso"));
        QCOMPARE(gravador.mostradas[1].titulo, QStringLiteral("Excluiu"));
        QCOMPARE(e.comandos.campos().txtNFicha, QString());
        QCOMPARE(e.copia.chamadas, QStringList{QStringLiteral("exclui 1532")});
        // The copy is removed after the question (one box shown) and before the "Excluiu" box.
        QCOMPARE(e.copia.caixasAntes, QList<qsizetype>{1}); // after the question, before "Excluiu"
    }

    void verificaNumero_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("erro");
        // A free number and a known one each send one search and show a box. The two bad inputs
        // are reported under the field, with no request.
        QTest::newRow("free number") << "321"
                                     << "14|"
                                     << "Ficha Autorizada para Cadastro."
                                     << "";
        // Built from two code-13 replies, so the reply lists more than the one record asked for.
        QTest::newRow("known number") << "321" << resposta(13, 321) + QStringLiteral("@@@") + resposta(13, 5).mid(3)
                                      << "Membro já cadastrado."
                                      << "";
        QTest::newRow("not a number") << "abc"
                                      << ""
                                      << ""
                                      << "Número inválido: use só algarismos";
        QTest::newRow("empty") << ""
                               << ""
                               << ""
                               << "Digite o número do lançamento";
    }
    void verificaNumero()
    {
        QFETCH(QString, numero);
        QFETCH(QString, resposta);
        QFETCH(QString, caixa);
        Caixa::Gravador gravador;
        Editor e;
        e.comandos.campos().txtnficha2 = numero;
        e.comandos.campos().txtNome = QStringLiteral("digitado");
        if (!resposta.isEmpty())
            e.canal.respostas << resposta;
        e.comandos.VerificaNumero();
        QTEST(e.comandos.campos().lblNFicha2Erro, "erro");
        if (caixa.isEmpty()) {
            QCOMPARE(e.canal.enviados, QStringList());
            QCOMPARE(gravador.mostradas.size(), 0);
            return;
        }
        QCOMPARE(e.canal.enviados.size(), 1);
        clsFiltroBusca filtro;
        // Decodes the sent search: it asks for number 321 in the user's department 7.
        filtro.fromPipeStringWithCommand(e.canal.enviados[0]);
        QCOMPARE(filtro.numeroFicha, 321);
        QCOMPARE(filtro.departamento.idDepartamento, 7);
        QCOMPARE(gravador.mostradas.size(), 1);
        QCOMPARE(gravador.mostradas[0].texto, caixa);
        QCOMPARE(gravador.mostradas[0].titulo, QStringLiteral("TramoOnLine"));
        // After the answer both the checked number and the typed history are cleared.
        QCOMPARE(e.comandos.campos().txtnficha2, QString());
        QCOMPARE(e.comandos.campos().txtNome, QString());
    }
};

// Runs the tests without creating a GUI application. The .moc include is required because the
// Q_OBJECT test class is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_ComandosLancamento)
#include "tst_ComandosLancamento.moc"
