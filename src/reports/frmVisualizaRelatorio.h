#pragma once

#include <QDialog>
#include <QString>

class QPrinter;
class QPrintPreviewWidget;

// "Visualizar Relatório": the pages of a report text as they will print,
// with "Imprimir" (accepts the dialog: the caller prints), "Salvar PDF..."
// and "Fechar" (nothing printed).
class frmVisualizaRelatorio : public QDialog
{
    Q_OBJECT

public:
    explicit frmVisualizaRelatorio(QString texto, QWidget* dono = nullptr);
    ~frmVisualizaRelatorio() override;

    // Where "Salvar PDF..." proposes to save: "Relatório.pdf" in the
    // configured reports folder (created when missing).
    static QString arquivoSugerido();

private:
    void desenha(QPrinter* printer);
    void salvaPdf();

    QString m_texto;
    QPrinter* m_printer;
    QPrintPreviewWidget* m_visualizacao;
};
