// Encodes and decodes search replies of realistic entry records and prints
// throughput and peak memory, beside a naive split-based decoder.
#include "protocol/Windows1252.h"
#include "protocol/clsAgenda.h"
#include "protocol/modCommands.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <cstdio>
#include <functional>

namespace
{

clsAgenda registroRealista(int n, QRandomGenerator& rng)
{
    static const QStringList historicos = {
        QStringLiteral("DÍZIMO DOS MEMBROS - CULTO DE DOMINGO"), QStringLiteral("OFERTA MISSIONÁRIA DA CONGREGAÇÃO"),
        QStringLiteral("PAGAMENTO DE ENERGIA ELÉTRICA"), QStringLiteral("AQUISIÇÃO DE MATERIAL DE LIMPEZA"),
        QStringLiteral("CONTA DE ÁGUA E ESGOTO")};
    static const QStringList igrejas = {QStringLiteral("CONGREGAÇÃO CENTRAL"), QStringLiteral("JARDIM SÃO JOSÉ"),
                                        QStringLiteral("VILA ESPERANÇA")};
    clsAgenda a;
    a.numeroFicha = n;
    a.nome = historicos[n % historicos.size()];
    a.Data = QDate(2021, 1, 1).addDays(n % 365);
    a.Valor = rng.bounded(1000000) / 100.0;
    a.registro = QStringLiteral("LIVRO");
    a.IGREJA = igrejas[n % igrejas.size()];
    a.n = QStringLiteral("1.234,50");
    a.nascido = QStringLiteral("01/05/2021");
    a.niver = QStringLiteral("05/2021");
    a.dataadmissao = QStringLiteral("17/05/2021");
    a.validade = QStringLiteral("18/05/2021");
    a.codcong = QStringLiteral("0012");
    a.setor = QStringLiteral("03");
    a.setornome = QStringLiteral("SETOR NORTE");
    a.cidadecong = QStringLiteral("SETOR NORTE");
    a.ufcong = QStringLiteral("SP");
    a.usuario = QStringLiteral("Usuario OnLine: ana");
    a.datausuario = QStringLiteral("17/05/2021 10:21:33");
    a.conta = QStringLiteral("010101");
    a.descricao2 = QStringLiteral("DÍZIMOS");
    a.codgrupo = QStringLiteral("0101");
    a.descricaogrupo = QStringLiteral("RECEITAS ECLESIÁSTICAS");
    a.saida = QStringLiteral("0,00");
    a.entidade = QStringLiteral("IGREJA EVANGÉLICA ASSEMBLEIA DE DEUS");
    a.cnpj = QStringLiteral("12.345.678/0001-90");
    a.cadusuario = QStringLiteral("ana");
    a.altusuario = QStringLiteral("ana");
    // The carried fields the editor fills with "." or "0".
    for (int pos = 0; pos < clsAgenda::ownFieldCount; ++pos) {
        if (pos != 0 && pos != 9 && pos != 10 && a.fieldText(pos).isEmpty())
            a.setFieldText(pos, pos % 3 == 0 ? u"0" : u".");
    }
    a.departamento.idDepartamento = 3;
    a.departamento.dsDepartamento = QStringLiteral("SETOR NORTE");
    return a;
}

// What a straightforward decoder does: split everything, then copy.
QList<clsAgenda> decodificadorIngenuo(const QString& resposta)
{
    QList<clsAgenda> lista;
    const QString payload = resposta.mid(resposta.indexOf(u'|') + 1);
    const QStringList registros = payload.split(QStringLiteral("@@@"));
    for (const QString& texto : registros) {
        const QStringList campos = texto.split(u'|');
        clsAgenda a;
        for (int pos = 0; pos < clsAgenda::ownFieldCount; ++pos)
            a.setFieldText(pos, campos.at(pos));
        a.departamento.idDepartamento = campos.at(123).toInt();
        a.departamento.dsDepartamento = campos.at(124);
        lista.append(a);
    }
    return lista;
}

long picoMemoriaKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& linha : f.readAll().split('\n')) {
        if (linha.startsWith("VmHWM:"))
            return linha.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

long memoriaAtualKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& linha : f.readAll().split('\n')) {
        if (linha.startsWith("VmRSS:"))
            return linha.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

void zeraPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// Best of several runs, in milliseconds.
double mede(int repeticoes, const std::function<void()>& trabalho, const std::function<void()>& antes = {})
{
    double melhor = 1e18;
    for (int i = 0; i < repeticoes; ++i) {
        if (antes)
            antes();
        QElapsedTimer t;
        t.start();
        trabalho();
        melhor = std::min(melhor, t.nsecsElapsed() / 1e6);
    }
    return melhor;
}

void roda(int quantidade)
{
    QRandomGenerator rng(42);
    QList<clsAgenda> registros;
    for (int i = 1; i <= quantidade; ++i)
        registros.append(registroRealista(i, rng));

    QString resposta;
    const int repeticoes = quantidade <= 100 ? 200 : 5;
    const double msCodifica =
        mede(repeticoes, [&] { resposta = clsAgenda::collectionToPipeStringWithCommand(registros, 13); });
    const QByteArray bytes = Windows1252::encode(resposta);
    const double mb = bytes.size() / 1e6;

    QList<clsAgenda> lidos;
    const long antes = memoriaAtualKb();
    zeraPico();
    lidos = clsAgenda::collectionFromPipeStringWithCommand(resposta);
    const long pico = picoMemoriaKb() - antes;
    // Only the decoding is timed; the previous result is freed outside.
    const double msDecodifica = mede(
        repeticoes, [&] { lidos = clsAgenda::collectionFromPipeStringWithCommand(resposta); }, [&] { lidos.clear(); });
    const double msDoSocket = mede(
        repeticoes,
        [&] {
            const QString texto = Windows1252::decode(bytes);
            lidos = clsAgenda::collectionFromPipeStringWithCommand(texto);
        },
        [&] { lidos.clear(); });
    if (lidos.size() != quantidade || !(lidos.last() == registros.last()) || ObtemCodigoResposta(resposta) != 13) {
        std::fprintf(stderr, "decoded records differ from the encoded ones\n");
        std::exit(1);
    }
    QList<clsAgenda> ingenuos;
    const double msIngenuo = mede(
        repeticoes, [&] { ingenuos = decodificadorIngenuo(resposta); }, [&] { ingenuos.clear(); });

    std::printf("%6d records, %.2f MB (%.0f bytes/record)\n", quantidade, mb, double(bytes.size()) / quantidade);
    std::printf("  encode          %8.2f ms  %8.1f MB/s  %10.0f records/s\n", msCodifica, mb / (msCodifica / 1e3),
                quantidade / (msCodifica / 1e3));
    std::printf("  decode          %8.2f ms  %8.1f MB/s  %10.0f records/s\n", msDecodifica, mb / (msDecodifica / 1e3),
                quantidade / (msDecodifica / 1e3));
    std::printf("  bytes->records  %8.2f ms  %8.1f MB/s  (Windows-1252 decode included)\n", msDoSocket,
                mb / (msDoSocket / 1e3));
    std::printf("  naive decode    %8.2f ms  %8.1f MB/s  -> ours is %.1fx faster\n", msIngenuo, mb / (msIngenuo / 1e3),
                msIngenuo / msDecodifica);
    std::printf("  decode peak memory above baseline: %ld KiB = %.1fx the reply's %lld bytes\n", pico,
                pico * 1024.0 / bytes.size(), static_cast<long long>(bytes.size()));
}

} // namespace

int main()
{
    roda(100);
    roda(10000);
    return 0;
}
