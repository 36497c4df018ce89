#include "shell/core/TraducoesQt.h"

#include <QApplication>
#include <QDateTime>
#include <QLocale>
#include <QTest>

#include <clocale>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace
{
// The C library's character locale before the program touched anything.
QByteArray g_caracteresDoUsuario;
} // namespace

// On a machine set to American English, Qt's idea of the machine's formats
// (what its file dialog shows) is Brazilian; the C library keeps the user's
// characters and the point in its numbers.
class TstFormatosBrasileiros : public QObject
{
    Q_OBJECT

private slots:
    void formatosDaMaquinaBrasileiros()
    {
        const QLocale maquina = QLocale::system();
        QCOMPARE(maquina.toString(QDateTime(QDate(2026, 12, 16), QTime(11, 25)), QLocale::ShortFormat),
                 u"16/12/2026 11:25"_s);
        QCOMPARE(maquina.formattedDataSize(19350), u"18,90 KiB"_s);
        QCOMPARE(maquina.measurementSystem(), QLocale::MetricSystem);
    }

    void bibliotecaCGuardaOLocalDoUsuario()
    {
        QCOMPARE(QByteArray(std::setlocale(LC_CTYPE, nullptr)), g_caracteresDoUsuario);
        char texto[16];
        std::snprintf(texto, sizeof texto, "%.1f", 1.5);
        QCOMPARE(QByteArray(texto), QByteArray("1.5"));
    }
};

int main(int argc, char* argv[])
{
    qputenv("LANG", "en_US.UTF-8");
    qputenv("LC_ALL", "en_US.UTF-8");
    g_caracteresDoUsuario = std::setlocale(LC_ALL, "") ? std::setlocale(LC_CTYPE, nullptr) : "C";
    PreparaFormatosBrasileiros();
    QApplication app(argc, argv);
    CarregaTraducoesQt(app);
    TstFormatosBrasileiros teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_formatosbrasileiros.moc"
