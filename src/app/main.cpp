/*
 * Starts the program by handing the whole run to Aplicacao::executa.
 */
#include "app/Aplicacao.h"

int main(int argc, char* argv[])
{
    return Aplicacao::executa(argc, argv);
}
