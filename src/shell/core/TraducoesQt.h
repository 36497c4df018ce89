#pragma once

class QCoreApplication;

// Qt's own texts (buttons of message boxes, file and print dialogs, the
// text boxes' context menu) in Brazilian Portuguese, from the translations
// installed with Qt. Returns false when they are not installed: the program
// goes on with Qt's English texts.
bool CarregaTraducoesQt(QCoreApplication& aplicacao);
