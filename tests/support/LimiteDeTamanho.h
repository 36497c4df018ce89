#pragma once

#include <csignal>
#include <sys/resource.h>

// While it lives, no file of this process may grow past `bytes`, as on a
// full disk (writes beyond fail instead of raising SIGXFSZ).
class LimiteDeTamanho
{
public:
    explicit LimiteDeTamanho(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_antes);
        rlimit limite = m_antes;
        limite.rlim_cur = bytes;
        m_ativo = setrlimit(RLIMIT_FSIZE, &limite) == 0;
    }
    ~LimiteDeTamanho() { setrlimit(RLIMIT_FSIZE, &m_antes); }
    LimiteDeTamanho(const LimiteDeTamanho&) = delete;
    LimiteDeTamanho& operator=(const LimiteDeTamanho&) = delete;
    bool ativo() const { return m_ativo; }

private:
    rlimit m_antes{};
    bool m_ativo = false;
};
