#!/usr/bin/env python3
"""Writes exemplos/chamadas.txt: one year (2011) of a small wholesale food distributor in Salvador,
BA, as `tavrel gerar` reads it (one register call per line, Latin-1).

The journal entries come from a fixed pseudo-random sequence, so the file is the same on every run;
balances, block M and the results are computed from the entries, so they always add up. Run it
again only when the company itself should change, then refresh exemplos/esperado/ with gera.sh.
"""
import os
import sys

ANO = 2011
SAIDA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "chamadas.txt")

# Chart of accounts: code, nature, kind (S synthetic, A analytic), name, referential account (an
# analytic account of the Receita's referential chart, dados/tabelas/plano_referencial_pj_geral.txt,
# valid in 2011, of the same nature).
PLANO = [
    ("1", "01", "S", "ATIVO", None),
    ("1.1", "01", "S", "ATIVO CIRCULANTE", None),
    ("1.1.01", "01", "S", "DISPONIBILIDADES", None),
    ("1.1.01.001", "01", "A", "Caixa geral", "1.01.01.01.00"),
    ("1.1.01.002", "01", "A", "Banco do Brasil S.A. - conta movimento", "1.01.01.02.00"),
    ("1.1.02", "01", "S", "CRÉDITOS", None),
    ("1.1.02.001", "01", "A", "Clientes", "1.01.05.02.00"),
    ("1.1.03", "01", "S", "ESTOQUES", None),
    ("1.1.03.001", "01", "A", "Mercadorias para revenda", "1.01.03.01.01"),
    ("1.2", "01", "S", "ATIVO NÃO CIRCULANTE", None),
    ("1.2.03", "01", "S", "IMOBILIZADO", None),
    ("1.2.03.001", "01", "A", "Veículos", "1.07.04.04.00"),
    ("1.2.03.002", "01", "A", "Móveis e utensílios", "1.07.04.05.00"),
    ("1.2.03.901", "01", "A", "(-) Depreciação acumulada", "1.07.04.12.00"),
    ("2", "02", "S", "PASSIVO", None),
    ("2.1", "02", "S", "PASSIVO CIRCULANTE", None),
    ("2.1.01", "02", "S", "FORNECEDORES", None),
    ("2.1.01.001", "02", "A", "Fornecedores nacionais", "2.01.01.01.00"),
    ("2.1.02", "02", "S", "OBRIGAÇÕES TRABALHISTAS", None),
    ("2.1.02.001", "02", "A", "Salários a pagar", "2.01.01.07.00"),
    ("2.1.03", "02", "S", "OBRIGAÇÕES TRIBUTÁRIAS", None),
    ("2.1.03.001", "02", "A", "ICMS a recolher", "2.01.01.03.02"),
    ("2.3", "03", "S", "PATRIMÔNIO LÍQUIDO", None),
    ("2.3.01", "03", "S", "CAPITAL SOCIAL", None),
    ("2.3.01.001", "03", "A", "Capital subscrito", "2.07.01.01.00"),
    ("2.3.03", "03", "S", "LUCROS OU PREJUÍZOS ACUMULADOS", None),
    ("2.3.03.001", "03", "A", "Lucros acumulados", "2.07.07.01.00"),
    ("3", "04", "S", "RESULTADO", None),
    ("3.1", "04", "S", "RECEITAS", None),
    ("3.1.01", "04", "S", "RECEITA BRUTA", None),
    ("3.1.01.001", "04", "A", "Venda de mercadorias", "3.01.01.01.01.03.00"),
    ("3.1.02", "04", "S", "DEDUÇÕES DA RECEITA", None),
    ("3.1.02.001", "04", "A", "ICMS sobre vendas", "3.01.01.01.03.02.00"),
    ("3.2", "04", "S", "CUSTOS E DESPESAS", None),
    ("3.2.01", "04", "S", "CUSTO DAS MERCADORIAS VENDIDAS", None),
    ("3.2.01.001", "04", "A", "Custo das mercadorias vendidas", "3.01.01.03.03.00.00"),
    ("3.2.02", "04", "S", "DESPESAS OPERACIONAIS", None),
    ("3.2.02.001", "04", "A", "Salários e ordenados", "3.01.01.07.01.02.01"),
    ("3.2.02.002", "04", "A", "Aluguéis", "3.01.01.07.01.18.00"),
    ("3.2.02.003", "04", "A", "Energia elétrica", "3.01.01.07.01.33.90"),
    ("3.2.02.004", "04", "A", "Depreciação", "3.01.01.07.01.22.00"),
    ("3.2.02.005", "04", "A", "Combustíveis e lubrificantes", "3.01.01.07.01.19.00"),
]
NOME = {codigo: nome for codigo, _, _, nome, _ in PLANO}
REFERENCIAL = {codigo: ref for codigo, _, _, _, ref in PLANO if ref}
RESULTADO = {codigo for codigo, natureza, tipo, _, _ in PLANO if natureza == "04" and tipo == "A"}

CAIXA, BANCO, CLIENTES, ESTOQUE = "1.1.01.001", "1.1.01.002", "1.1.02.001", "1.1.03.001"
VEICULOS, MOVEIS, DEPR_ACUM = "1.2.03.001", "1.2.03.002", "1.2.03.901"
FORNECEDORES, SALARIOS_PAGAR, ICMS_RECOLHER = "2.1.01.001", "2.1.02.001", "2.1.03.001"
CAPITAL, LUCROS = "2.3.01.001", "2.3.03.001"
PL = "2.3"
VENDAS, ICMS_VENDAS, CMV = "3.1.01.001", "3.1.02.001", "3.2.01.001"
SALARIOS, ALUGUEIS, ENERGIA, DEPRECIACAO, COMBUSTIVEIS = (
    "3.2.02.001", "3.2.02.002", "3.2.02.003", "3.2.02.004", "3.2.02.005")

# Cost centres: digits only, because journal items carry them in a numeric field.
CENTROS = [("10", "Administração"), ("20", "Comercial"), ("30", "Logística e entregas")]

HISTORICOS = [
    ("001", "Venda de mercadorias conforme NF-e"),
    ("002", "Compra de mercadorias conforme NF-e"),
    ("003", "Recebimento de duplicata de cliente"),
    ("004", "Pagamento de duplicata a fornecedor"),
    ("005", "Folha de pagamento do mês"),
    ("006", "Pagamento de salários"),
    ("007", "Aluguel do galpão"),
    ("008", "Conta de energia elétrica"),
    ("009", "Depreciação do mês"),
    ("010", "Recolhimento do ICMS apurado"),
    ("011", "Abastecimento da frota"),
    ("012", "Saque para o caixa"),
]

CLIENTES_NOMES = ["Mercado Bom Preço", "Supermercado Itapuã", "Mercearia Rio Vermelho",
                  "Atacarejo Cabula", "Padaria Barra Doce", "Restaurante Pelourinho"]
FORNECEDORES_NOMES = ["Moinho Recôncavo", "Laticínios Feira de Santana", "Café Chapada Ltda"]

# Balances on 1 January (cents; positive = debit).
ABERTURA = {
    CAIXA: 500000, BANCO: 8000000, CLIENTES: 4000000, ESTOQUE: 12000000,
    VEICULOS: 9000000, MOVEIS: 2500000, DEPR_ACUM: -3000000,
    FORNECEDORES: -6000000, SALARIOS_PAGAR: -1800000, ICMS_RECOLHER: -900000,
    CAPITAL: -20000000, LUCROS: -4300000,
}
assert sum(ABERTURA.values()) == 0


class Sequencia:
    """A small linear congruential generator: the same numbers on every Python."""

    def __init__(self, semente):
        self.estado = semente

    def proximo(self, limite):
        self.estado = (self.estado * 1103515245 + 12345) % 2**31
        return self.estado % limite


def valor(centavos):
    return f"{abs(centavos) // 100},{abs(centavos) % 100:02d}"


def dc(centavos, credor_quando_zero=False):
    if centavos == 0:
        return "C" if credor_quando_zero else "D"
    return "D" if centavos > 0 else "C"


def data(dia, mes):
    return f"{dia:02d}/{mes:02d}/{ANO}"


def main():
    seq = Sequencia(2011)
    linhas = []
    emitir = linhas.append

    emitir("# Distribuidora de Alimentos Recôncavo Ltda: escrituração FCONT do ano-calendário de 2011.")
    emitir("# Gerado por exemplos/gera_chamadas.py. Cada linha chama um escritor da biblioteca:")
    emitir("# |CODIGO|argumento 1|argumento 2|...| com os argumentos na ordem da função RegistroCODIGO.")
    emitir("")
    emitir("# Bloco 0: período, nome, CNPJ, UF, IE, município (Salvador), IM, situação especial, início.")
    emitir(f"|0000|01/01/{ANO}|31/12/{ANO}|Distribuidora de Alimentos Recôncavo Ltda|13.452.789/0001-63"
           f"|BA|12345663|2927408|0123456001||0|")
    emitir("")
    emitir("# Bloco I: plano de contas com a conta referencial de cada conta analítica.")
    emitir("|I001|0|")
    for codigo, natureza, tipo, nome, referencial in PLANO:
        nivel = codigo.count(".") + 1
        superior = codigo.rsplit(".", 1)[0] if "." in codigo else ""
        # The equity (nature 03) is a group of its own at level 1, not under the liabilities (02):
        # a child account keeps its parent's nature.
        if codigo.startswith(PL + ".") or codigo == PL:
            nivel -= 1
            if codigo == PL:
                superior = ""
        emitir(f"|I050|0101{ANO}|{natureza}|{tipo}|{nivel}|{codigo}|{superior}|{nome}|")
        if referencial:
            emitir(f"|I051|10||{referencial}|")

    emitir("")
    emitir("# Históricos padronizados e centros de custos.")
    for codigo, texto in HISTORICOS:
        emitir(f"|I075|{codigo}|{texto}|")
    for codigo, nome in CENTROS:
        emitir(f"|I100|0101{ANO}|{codigo}|{nome}|")

    # The year's journal: a list of entries, each a list of items (account, centre, cents, D/C,
    # document, history code, complementary history).
    lancamentos = []
    nf_venda, nf_compra = 1200, 48000
    for mes in range(1, 13):
        do_mes = []
        for _ in range(12):
            dia = 1 + seq.proximo(28)
            nf_venda += 1
            bruto = 300000 + seq.proximo(1200000)
            icms = bruto * 18 // 100
            custo = bruto * 55 // 100
            cliente = CLIENTES_NOMES[seq.proximo(len(CLIENTES_NOMES))]
            doc = f"NF-e {nf_venda}"
            do_mes.append((dia, [
                (CLIENTES, "", bruto, "D", doc, "001", f"Venda a {cliente}"),
                (VENDAS, "20", bruto, "C", doc, "001", f"Venda a {cliente}"),
                (ICMS_VENDAS, "20", icms, "D", doc, "001", "ICMS destacado na nota"),
                (ICMS_RECOLHER, "", icms, "C", doc, "001", "ICMS destacado na nota"),
                (CMV, "20", custo, "D", doc, "001", "Baixa do estoque vendido"),
                (ESTOQUE, "", custo, "C", doc, "001", "Baixa do estoque vendido"),
            ]))
        for _ in range(4):
            dia = 1 + seq.proximo(28)
            nf_compra += 1 + seq.proximo(40)
            compra = 800000 + seq.proximo(1200000)
            fornecedor = FORNECEDORES_NOMES[seq.proximo(len(FORNECEDORES_NOMES))]
            doc = f"NF-e {nf_compra}"
            do_mes.append((dia, [
                (ESTOQUE, "", compra, "D", doc, "002", f"Compra de {fornecedor}"),
                (FORNECEDORES, "", compra, "C", doc, "002", f"Compra de {fornecedor}"),
            ]))
        for _ in range(8):
            dia = 1 + seq.proximo(28)
            recebido = 850000 + seq.proximo(1000000)
            doc = f"Aviso de crédito {mes:02d}{dia:02d}"
            do_mes.append((dia, [
                (BANCO, "", recebido, "D", doc, "003", "Cobrança bancária"),
                (CLIENTES, "", recebido, "C", doc, "003", "Cobrança bancária"),
            ]))
        for _ in range(4):
            dia = 1 + seq.proximo(28)
            pago = 850000 + seq.proximo(1000000)
            doc = f"Débito automático {mes:02d}{dia:02d}"
            do_mes.append((dia, [
                (FORNECEDORES, "", pago, "D", doc, "004", "Pagamento de duplicata"),
                (BANCO, "", pago, "C", doc, "004", "Pagamento de duplicata"),
            ]))
        folha = {"10": 420000, "20": 520000, "30": 360000}
        doc = f"Folha {mes:02d}/{ANO}"
        do_mes.append((28, [(SALARIOS, cc, v, "D", doc, "005", "") for cc, v in folha.items()]
                       + [(SALARIOS_PAGAR, "", sum(folha.values()), "C", doc, "005", "")]))
        do_mes.append((5, [
            (SALARIOS_PAGAR, "", 1800000 if mes == 1 else sum(folha.values()), "D", doc, "006", "Salários do mês anterior"),
            (BANCO, "", 1800000 if mes == 1 else sum(folha.values()), "C", doc, "006", "Salários do mês anterior"),
        ]))
        do_mes.append((10, [
            (ALUGUEIS, "10", 450000, "D", f"Recibo {mes:02d}/{ANO}", "007", ""),
            (BANCO, "", 450000, "C", f"Recibo {mes:02d}/{ANO}", "007", ""),
        ]))
        energia = 90000 + seq.proximo(40000)
        do_mes.append((15, [
            (ENERGIA, "10", energia, "D", f"Coelba {mes:02d}/{ANO}", "008", ""),
            (CAIXA, "", energia, "C", f"Coelba {mes:02d}/{ANO}", "008", ""),
        ]))
        combustivel = 160000 + seq.proximo(80000)
        do_mes.append((20, [
            (COMBUSTIVEIS, "30", combustivel, "D", f"Cupom {mes:02d}20", "011", "Posto Paralela"),
            (CAIXA, "", combustivel, "C", f"Cupom {mes:02d}20", "011", "Posto Paralela"),
        ]))
        do_mes.append((14, [
            (CAIXA, "", 300000, "D", f"Cheque {mes:02d}14", "012", ""),
            (BANCO, "", 300000, "C", f"Cheque {mes:02d}14", "012", ""),
        ]))
        do_mes.append((28, [
            (DEPRECIACAO, "30", 150000, "D", "", "009", "Veículos: 20% ao ano"),
            (DEPRECIACAO, "10", 41667, "D", "", "009", "Móveis: 10% ao ano"),
            (DEPR_ACUM, "", 191667, "C", "", "009", ""),
        ]))
        icms_mes = 0  # the ICMS of the previous month, paid on the 9th
        if mes > 1:
            icms_mes = sum(v for d, itens in lancamentos if d[1] == mes - 1
                           for conta, _, v, nat, *_ in itens if conta == ICMS_RECOLHER and nat == "C")
        else:
            icms_mes = 900000
        do_mes.append((9, [
            (ICMS_RECOLHER, "", icms_mes, "D", f"DAE {mes:02d}/{ANO}", "010", ""),
            (BANCO, "", icms_mes, "C", f"DAE {mes:02d}/{ANO}", "010", ""),
        ]))
        do_mes.sort(key=lambda e: e[0])
        for dia, itens in do_mes:
            lancamentos.append(((dia, mes), itens))

    # Balances by account and centre from the opening and the entries.
    movimento = {}
    for conta, inicial in ABERTURA.items():
        movimento[(conta, "")] = [inicial, 0, 0]
    for _, itens in lancamentos:
        for conta, cc, v, nat, *_ in itens:
            m = movimento.setdefault((conta, cc), [0, 0, 0])
            m[1 if nat == "D" else 2] += v

    emitir("")
    emitir(f"# Saldos do período das contas patrimoniais: inicial, débitos, créditos e final de cada uma;")
    emitir(f"# as contas de resultado têm os seus no I355.")
    emitir(f"|I150|01/01/{ANO}|31/12/{ANO}|")
    ordem = [codigo for codigo, *_ in PLANO]
    chaves = sorted(movimento, key=lambda k: (ordem.index(k[0]), k[1]))
    for conta, cc in chaves:
        if conta in RESULTADO:
            continue
        inicial, deb, cred = movimento[(conta, cc)]
        final = inicial + deb - cred
        credora = conta.startswith("2") or conta in (VENDAS, DEPR_ACUM)
        linha = (f"|I155|{conta}|{cc}|{valor(inicial)}|{dc(inicial, credora)}|{valor(deb)}|{valor(cred)}"
                 f"|{valor(final)}|{dc(final, credora)}|")
        if conta == MOVEIS:
            emitir("# Recusado de propósito: indicador do saldo inicial em minúscula (\"d\"); só D ou C")
            emitir("# valem. A linha seguinte repete o registro corrigido.")
            emitir(linha.replace(f"|{valor(inicial)}|D|", f"|{valor(inicial)}|d|", 1))
        emitir(linha)

    emitir("")
    emitir(f"# Lançamentos do ano: {len(lancamentos)} lançamentos com suas partidas.")
    numero = 0
    longo_feito = False
    for (dia, mes), itens in lancamentos:
        numero += 1
        total = sum(v for _, _, v, nat, *_ in itens if nat == "D")
        emitir(f"|I200|{ANO}{numero:05d}|{data(dia, mes)}|{valor(total)}|X|")
        for conta, cc, v, nat, doc, hist, complemento in itens:
            if not longo_feito and conta == ALUGUEIS and mes == 3:
                # The complementary history is limited to 255 characters: this one is written cut,
                # with an observation in erro.txt.
                complemento = ("Aluguel do galpão da Rua Djalma Dutra, 410, Sete Portas, conforme contrato de "
                               "locação de 01/02/2009 com reajuste anual pelo IGP-M; inclui a taxa de "
                               "condomínio do trimestre e o rateio da vigilância patrimonial noturna do "
                               "conjunto de galpões, dividido entre os quatro locatários")
                emitir("# Histórico complementar com mais de 255 caracteres: a partida é gravada com o texto")
                emitir("# cortado, e erro.txt traz uma observação.")
                longo_feito = True
            # HIST is required even beside a standard history code: the code's own text then.
            emitir(f"|I250|{conta}|{cc}|{valor(v)}|{nat}|{doc}|{hist}|{complemento or dict(HISTORICOS).get(hist, doc)}||")

    emitir("")
    emitir("# Saldos das contas de resultado antes do encerramento.")
    emitir(f"|I350|31/12/{ANO}|")
    lucro = 0
    for conta, cc in chaves:
        if conta not in RESULTADO:
            continue
        inicial, deb, cred = movimento[(conta, cc)]
        saldo = inicial + deb - cred
        lucro -= saldo
        emitir(f"|I355|{conta}|{cc}|{valor(saldo)}|{dc(saldo)}|")
    emitir("|I990|")

    emitir("")
    emitir("# Bloco J: signatários (sócio administrador e contador).")
    emitir("|J001|0|")
    emitir("|J930|Antônio Carlos Bittencourt|381.654.927-64|Administrador|205||")
    emitir("# Recusado de propósito: CPF do contador com dígito verificador errado (o certo termina em 25).")
    emitir("|J930|Maria das Graças Souza|529.982.247-52|Contador|900|BA-012345/O-6|")
    emitir("|J930|Maria das Graças Souza|529.982.247-25|Contador|900|BA-012345/O-6|")
    emitir("|J990|")

    emitir("")
    emitir("# Bloco M: parâmetros, saldos recuperados do período anterior, resultado e contas da parte B.")
    emitir("|M001|0|")
    emitir("|M020|10|0||||0|A|1|||")
    for conta in ordem:
        if (conta, "") in movimento and conta not in RESULTADO:
            inicial = movimento[(conta, "")][0]
            credora = conta.startswith("2") or conta == DEPR_ACUM
            emitir(f"|M025|{conta}||{REFERENCIAL[conta]}|{valor(inicial)}|{dc(inicial, credora)}"
                   f"|{valor(inicial)}|{dc(inicial, credora)}|")
    emitir(f"|M030|A00|{valor(lucro)}|{'C' if lucro >= 0 else 'D'}|")
    zero = valor(0)
    for conta in ordem:
        if (conta, "") not in movimento or conta in RESULTADO:
            continue
        inicial, deb, cred = movimento[(conta, "")]
        final = inicial + deb - cred
        credora = conta.startswith("2") or conta == DEPR_ACUM
        ini, ind_ini = valor(inicial), dc(inicial, credora)
        fim, ind_fim = valor(final), dc(final, credora)
        # Every entry is of type X: its items are the expurgo columns, and the tax balance, without
        # them, stays the opening one.
        campos = ([conta, "", REFERENCIAL[conta], ini, ind_ini, zero, zero, ini, ind_ini,
                   ini, ind_ini, zero, zero, ini, ind_ini, valor(deb), valor(cred), valor(deb), valor(cred)]
                  + [zero] * 10 + [ini, ind_ini, fim, ind_fim])
        assert len(campos) == 33
        emitir("|M155|" + "|".join(campos) + "|")
    for conta, cc in chaves:
        if conta not in RESULTADO:
            continue
        inicial, deb, cred = movimento[(conta, cc)]
        saldo = inicial + deb - cred
        campos = [conta, cc, REFERENCIAL[conta], valor(saldo), dc(saldo), valor(deb), valor(cred), zero, zero,
                  valor(inicial), dc(inicial)]
        emitir("|M355|" + "|".join(campos) + "|")
    emitir("|M990|")

    emitir("")
    emitir("# Bloco 9: abertura, totais por tipo de registro, fechamento do bloco e do arquivo.")
    emitir("|9001|0|")
    emitir("|9900|")
    emitir("|9990|")
    emitir("|9999|")

    with open(SAIDA, "w", encoding="latin-1", newline="\n") as arquivo:
        arquivo.write("\n".join(linhas) + "\n")
    itens = sum(len(i) for _, i in lancamentos)
    print(f"{SAIDA}: {len(linhas)} linhas, {len(lancamentos)} lançamentos, {itens} partidas", file=sys.stderr)


if __name__ == "__main__":
    main()
