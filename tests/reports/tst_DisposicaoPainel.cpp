/*
 * Checks two static layout helpers through data-driven rows. DisposicaoPainel::direcao picks a
 * side-by-side or stacked QBoxLayout direction from two widget sizes, a frame allowance and the
 * available screen rectangle. posicaoDentro moves a window rectangle so it lies inside the
 * available area.
 */
#include "reports/DisposicaoPainel.h"

#include <QTest>

class TstDisposicaoPainel : public QObject
{
    Q_OBJECT

private slots:
    void direcao_data()
    {
        QTest::addColumn<QRect>("disponivel");
        QTest::addColumn<int>("direcao");
        // A 300 px visible area, a 700 px panel and 24 px of frame and margins:
        // 1024 px side by side.
        QTest::newRow("1024 de largura cabe exato") << QRect(0, 0, 1024, 740) << int(QBoxLayout::LeftToRight);
        // One pixel short of 300 + 700 + 24 falls back to stacking.
        QTest::newRow("um pixel a menos") << QRect(0, 0, 1023, 740) << int(QBoxLayout::TopToBottom);
        QTest::newRow("1280 de largura") << QRect(0, 0, 1280, 1000) << int(QBoxLayout::LeftToRight);
        // Stacking is still chosen even though its height, 180 + 420 + 24 = 624, is more than the
        // 570 available.
        QTest::newRow("800x600") << QRect(0, 0, 800, 570) << int(QBoxLayout::TopToBottom);
        // Only the width counts: the x offset of a second screen does not change the choice.
        QTest::newRow("segunda tela à direita") << QRect(1920, 0, 1024, 740) << int(QBoxLayout::LeftToRight);
    }
    void direcao()
    {
        QFETCH(QRect, disponivel);
        QFETCH(int, direcao);
        QCOMPARE(int(DisposicaoPainel::direcao(QSize(300, 180), QSize(700, 420), 24, disponivel)), direcao);
    }

    void posicaoDentro_data()
    {
        QTest::addColumn<QRect>("janela");
        QTest::addColumn<QRect>("disponivel");
        QTest::addColumn<QPoint>("posicao");
        const QRect tela(0, 0, 1024, 740);
        QTest::newRow("já dentro: fica") << QRect(100, 50, 600, 400) << tela << QPoint(100, 50);
        // The right edge, 500 + 1000 = 1500, passes 1024, so x becomes 1024 - 1000 = 24 and y
        // stays.
        QTest::newRow("passa da direita") << QRect(500, 50, 1000, 400) << tela << QPoint(24, 50);
        QTest::newRow("passa de baixo") << QRect(100, 300, 600, 600) << tela << QPoint(100, 140);
        // Both axes move at once: x = 1024 - 600 = 424 and y = 740 - 400 = 340.
        QTest::newRow("passa dos dois") << QRect(900, 700, 600, 400) << tela << QPoint(424, 340);
        QTest::newRow("acima e à esquerda") << QRect(-50, -20, 600, 400) << tela << QPoint(0, 0);
        // A window larger than the area goes to the area's top-left corner.
        QTest::newRow("maior que a tela: canto de cima") << QRect(300, 200, 1200, 900) << tela << QPoint(0, 0);
        // The area starts at y = 32, so a window at y = 10 is pushed down to 32.
        QTest::newRow("barra de tarefas no alto")
            << QRect(100, 10, 600, 400) << QRect(0, 32, 1024, 736) << QPoint(100, 32);
        // Edges are measured from the area's own origin: 1920 + 1280 - 800 = 2400.
        QTest::newRow("segunda tela") << QRect(2600, 50, 800, 400) << QRect(1920, 0, 1280, 1024) << QPoint(2400, 50);
    }
    void posicaoDentro()
    {
        QFETCH(QRect, janela);
        QFETCH(QRect, disponivel);
        QFETCH(QPoint, posicao);
        QCOMPARE(DisposicaoPainel::posicaoDentro(janela, disponivel), posicao);
    }
};

QTEST_APPLESS_MAIN(TstDisposicaoPainel)
#include "tst_DisposicaoPainel.moc"
