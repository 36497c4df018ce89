#pragma once

class QComboBox;

// An editable list that, as the user types, drops down the items holding
// the text anywhere, letter case ignored; Down and Enter pick among them.
void CompletaPorTrecho(QComboBox* lista);
