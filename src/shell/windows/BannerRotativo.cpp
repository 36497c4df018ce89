/*
 * Builds the shown banner text with its trailing gap, and rotates it one character left per call,
 * keeping surrogate pairs whole.
 */
#include "shell/windows/BannerRotativo.h"

QString BannerRotativo::comIntervalo(const QString& texto)
{
    return texto + QString(brancosEntrePassagens, u' ');
}

void BannerRotativo::gira()
{
    if (m_texto.size() < 2)
        return;
    const qsizetype primeiro = m_texto.at(0).isHighSurrogate() && m_texto.size() > 2 ? 2 : 1;
    m_texto = m_texto.mid(primeiro) + m_texto.left(primeiro);
}
