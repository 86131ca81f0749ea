// Built from library/campos.cpp alone: the field rules are the ground floor of the library and link
// with nothing above them. They write only to the lists they are handed.
#include "escrita/campos.h"

int main() {
    tavrel::Lista eco, observacoes;
    std::string linha;
    tavrel::Formata_Campo("Caixa geral", tavrel::Formato::Alfanumerico, 5, tavrel::Rotulo{"Conta:", 8}, linha,
                          {eco, observacoes});
    return linha == "Caixa|" && eco.Tamanho() == 1 && observacoes.Tamanho() == 1 ? 0 : 1;
}
