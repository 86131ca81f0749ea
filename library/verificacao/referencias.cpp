// References: codes a line uses that must name what the file defines.
#include <algorithm>

#include "verificacao/familias.h"
#include "verificacao/verificador.h"

#include "campos.h"
#include "leiautes.h"
#include "tipos_leiaute.h"
#include "validadores.h"

namespace tavrel::verificacao {

void Regra_Contas(Verificador& v, const Linha& l) {
    using namespace leiautes;
    if (!l.completa) return;
    const Leiaute& r = *l.perfil->leiaute;
    if (&r == &RI050) {
        Conta c;
        const std::string_view natureza = l.Campo(v.pos.cod_nat_i050);
        c.tamanho_natureza = static_cast<std::uint8_t>(std::min<size_t>(natureza.size(), 2));
        std::copy_n(natureza.begin(), c.tamanho_natureza, c.natureza);
        c.analitica = l.Campo(v.pos.ind_cta_i050) == "A";
        const std::string_view codigo = l.Campo(v.pos.cod_cta_i050);
        const auto achada = v.plano.find(codigo);
        c.linha = l.numero;
        if (achada != v.plano.end()) {
            c.linha = achada->second.linha;  // a repeated code keeps its first line (unico says so)
            achada->second = c;
            v.conta_i050 = &achada->second;
        } else {
            v.conta_i050 = &v.plano.emplace(std::string(codigo), c).first->second;
        }
        return;
    }
    int campo = 0;
    if (&r == &RI155) campo = v.pos.cod_cta_i155;
    else if (&r == &RI250) campo = v.pos.cod_cta_i250;
    else if (&r == &RI355) campo = v.pos.cod_cta_i355;
    else return;
    const std::string_view codigo = l.Campo(campo);
    std::uint32_t h = 2166136261u;
    for (const char c : codigo) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    Verificador::Lembrada& lembrada = v.lembradas[h % v.lembradas.size()];
    const Conta* conta = lembrada.conta;
    if (conta == nullptr || lembrada.codigo != codigo) {
        const auto achada = v.plano.find(codigo);
        conta = achada != v.plano.end() ? &achada->second : nullptr;
        if (conta != nullptr) lembrada = {achada->first, conta};
    }
    std::string& m = Nova_Mensagem(v);
    if (conta == nullptr) {
        m += "conta ";
        Cita(m, codigo);
        m += " ausente do plano de contas (I050)";
    } else if (!conta->analitica) {
        m += "conta ";
        Cita(m, codigo);
        m += " é sintética; só contas analíticas recebem saldos e partidas";
    } else {
        const std::string_view natureza = conta->Natureza();
        const bool patrimonial = natureza == "01" || natureza == "02" || natureza == "03";
        if (&r == &RI155 && !patrimonial) {
            m += "I155 só para contas patrimoniais (COD_NAT 01, 02 ou 03); a conta ";
            Cita(m, codigo);
            m += " tem COD_NAT ";
            Cita(m, natureza);
        } else if (&r == &RI355 && natureza != "04") {
            m += "I355 só para contas de resultado (COD_NAT 04); a conta ";
            Cita(m, codigo);
            m += " tem COD_NAT ";
            Cita(m, natureza);
        } else {
            return;
        }
    }
    Reporta(v, Contas, l, campo);
}

}  // namespace tavrel::verificacao
