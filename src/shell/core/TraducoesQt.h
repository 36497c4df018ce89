#pragma once

class QCoreApplication;

// Qt's own texts (buttons of message boxes, file and print dialogs, the
// text boxes' context menu) in Brazilian Portuguese, from the translations
// installed with Qt, and Qt's own formats Brazilian on any machine (numbers
// and sizes with a decimal comma, day-first dates, millimetres in the print
// dialogs). Returns false when the texts are not installed: the program
// goes on with Qt's English texts.
bool CarregaTraducoesQt(QCoreApplication& aplicacao);

// Before the application object is made: the machine's formats as Qt's own
// dialogs read them (the file dialog's dates and sizes) become Brazilian,
// whatever the machine's locale. The C library keeps the user's own locale
// (the keyboard's accents depend on it) and its numbers keep the point.
void PreparaFormatosBrasileiros();
