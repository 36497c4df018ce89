/*
 * Round-trips a clsAgenda through FichaMembro: Vincula and VinculaCongregacao fill the
 * CamposMembro boxes, and Captura reads them back into a new record. Each QString field that must
 * survive unchanged gets its own numbered text. The assertion message prints the original value,
 * so a lost or swapped field is identified at once.
 */
#include "editor/FichaMembro.h"

#include <QTest>

// The member file both windows share: what the binding shows, the capture
// gives back unchanged.
class tst_FichaMembro : public QObject
{
    Q_OBJECT

private slots:
    void bindingAndCaptureRoundTrip()
    {
        using Campo = QString clsAgenda::*;
        // Member pointers, so one loop can write every listed field and a later loop can compare
        // them.
        const Campo iguais[] = {
            &clsAgenda::nome,         &clsAgenda::endereco,    &clsAgenda::cidade,
            &clsAgenda::uf,           &clsAgenda::civil,       &clsAgenda::n,
            &clsAgenda::fone,         &clsAgenda::uf2,         &clsAgenda::nascidade,
            &clsAgenda::filiacao,     &clsAgenda::filiacaomae, &clsAgenda::conjugue,
            &clsAgenda::filhos,       &clsAgenda::maiores,     &clsAgenda::menores,
            &clsAgenda::grau,         &clsAgenda::profissao,   &clsAgenda::firma,
            &clsAgenda::endfirma,     &clsAgenda::rg,          &clsAgenda::cic,
            &clsAgenda::titulo,       &clsAgenda::zona,        &clsAgenda::secao,
            &clsAgenda::consagrado,   &clsAgenda::ondefoi,     &clsAgenda::qual,
            &clsAgenda::dia,          &clsAgenda::mes,         &clsAgenda::ano,
            &clsAgenda::local1,       &clsAgenda::local2,      &clsAgenda::admitidopor,
            &clsAgenda::jafoimembro,  &clsAgenda::obs,         &clsAgenda::IGREJA,
            &clsAgenda::codcong,      &clsAgenda::setor,       &clsAgenda::cidadecong,
            &clsAgenda::ufcong,       &clsAgenda::cep,         &clsAgenda::telResidencial,
            &clsAgenda::telComercial,
        };
        clsAgenda original;
        int i = 0;
        for (Campo campo : iguais)
            original.*campo = QStringLiteral("valor %1").arg(++i);
        // The phone is overwritten after the loop with ten digits, so its split into 11 and
        // 55551234 must join back to the same string.
        original.telResidencial = QStringLiteral("1155551234");
        original.telComercial = QStringLiteral("213333");
        original.Data = QDate(2023, 5, 20);
        original.Valor = 1234.5;
        original.sistema = QStringLiteral("M-77");

        CamposMembro campos(QStringLiteral("MEMBRO"));
        // The date passed is not what is shown: txtData carries the record's own Data, 20/05/2023.
        FichaMembro::Vincula(original, campos, QDate(2024, 3, 15));
        FichaMembro::VinculaCongregacao(original, campos);
        QCOMPARE(campos.txtTelResDDD, QStringLiteral("11"));
        QCOMPARE(campos.txtTelRes, QStringLiteral("55551234"));
        QCOMPARE(campos.txtData, QStringLiteral("20/05/2023"));
        // Valor 1234.5 is shown with a dot for thousands and a comma for decimals, and must parse
        // back to the same number.
        QCOMPARE(campos.TXTVALOR, QStringLiteral("1.234,50"));
        QCOMPARE(campos.TXTSISTEMA, QStringLiteral("M-77"));

        clsAgenda capturado;
        FichaMembro::Captura(campos, capturado);
        for (Campo campo : iguais) // the message names the lost value
            QVERIFY2(capturado.*campo == original.*campo, qPrintable(original.*campo));
        QCOMPARE(capturado.Data, original.Data);
        QCOMPARE(capturado.Valor, original.Valor);
        // The remark shown is the member's, and goes back to both.
        QCOMPARE(capturado.ocorrencia, original.obs);
    }
};

QTEST_MAIN(tst_FichaMembro)
#include "tst_FichaMembro.moc"
