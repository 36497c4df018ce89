#pragma once

#include <QString>

// The shell's banner line: each tick moves its first character to the end,
// so the text runs to the left and comes back to its start after as many
// ticks as it has characters.
class BannerRotativo
{
public:
    // Blanks after the text, so a gap separates one pass from the next.
    static constexpr int brancosEntrePassagens = 137;

    // The banner as shown: the text followed by the gap.
    static QString comIntervalo(const QString& texto);

    explicit BannerRotativo(QString texto = QString()) : m_texto(std::move(texto)) {}

    const QString& texto() const { return m_texto; }
    void defineTexto(const QString& texto) { m_texto = texto; }
    // One step to the left. A character outside the basic plane (two code
    // units) moves as one, so it is never split.
    void gira();

private:
    QString m_texto;
};
