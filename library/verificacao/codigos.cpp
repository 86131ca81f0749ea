// Code tables: coded fields against the values their tables allow.

#include "verificacao/familias.h"
#include "verificacao/verificador.h"

#include "campos.h"
#include "leiautes.h"
#include "tipos_leiaute.h"
#include "validadores.h"

namespace tavrel::verificacao {

void Regra_Indicador(Verificador& v, const Linha& l) {
    if (!l.completa) return;
    for (const std::uint8_t i : l.perfil->por_natureza[static_cast<size_t>(Natureza_Campo::Indicador)]) {
        const Info_Campo& c = l.perfil->campos[i];
        const std::string_view valor = l.Campo(c.numero);
        std::string& m = Nova_Mensagem(v);
        if (!c.constante.empty()) {
            if (valor == c.constante) continue;
            Cita(m, valor);
            m += " não é ";
            m += c.constante;
        } else if (valor.size() > static_cast<size_t>(c.tamanho)) {
            Cita(m, valor);
            m += " tem ";
            Acrescenta_Numero(m, valor.size());
            m += " caracteres; o máximo é ";
            Acrescenta_Numero(m, static_cast<std::uint64_t>(c.tamanho));
        } else {
            const Checagem* recusou = nullptr;
            for (const Checagem* checagem : c.checagens) {
                if (checagem != nullptr && !Aceita(*checagem, valor)) {
                    recusou = checagem;
                    break;
                }
            }
            if (recusou == nullptr) continue;
            Cita(m, valor);
            m += ' ';
            m += Aceitos(recusou->aceita);
        }
        Reporta(v, Indicador, l, c.numero);
    }
}

void Regra_Municipio(Verificador& v, const Linha& l) {
    if (!l.completa || v.opcoes.municipios == nullptr || !l.E(leiautes::R0000)) return;
    for (const Info_Campo& c : l.perfil->campos) {
        if (!c.municipio) continue;
        const std::string_view valor = l.Campo(c.numero);
        if (valor.empty() || !So_Digitos(valor) || Municipio_Listado(*v.opcoes.municipios, valor)) continue;
        std::string& m = Nova_Mensagem(v);
        Cita(m, valor);
        m += " não está na lista de municípios";
        Reporta(v, Municipio, l, c.numero);
    }
}

}  // namespace tavrel::verificacao
