#pragma once

#include <QDialog>

class QPrinter;
class QPrintPreviewWidget;

// "Visualizar Carteiras": the page the cards will print on, with
// "Imprimir" (accepts the dialog: the caller prints), "Salvar PDF..." and
// "Fechar" (nothing printed).
class frmVisualizaCarteiras : public QDialog
{
    Q_OBJECT

public:
    explicit frmVisualizaCarteiras(QWidget* ficha, QWidget* dono = nullptr);
    ~frmVisualizaCarteiras() override;

    // Saves the cards into `arquivo`; false (after a box) when it fails.
    bool salvaPdf(const QString& arquivo);

private:
    void desenha(QPrinter* printer);
    void escolheArquivo();

    QWidget* m_ficha;
    QPrinter* m_printer;
    QPrintPreviewWidget* m_visualizacao;
};
