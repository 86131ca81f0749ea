/*
 * Paints two logos with QPainter onto transparent pixmaps, scaling the main shapes and fonts from
 * the requested height. Each drawing puts a square emblem at the left and a bold name over a
 * smaller subtitle in the space to its right. The width only sets how much room the text gets, so
 * a narrow size cuts the text and not the emblem.
 */
#include "Logotipos.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// Transparent, so the pictures sit on the white panel and on the grey page alike.
QPixmap Tela_Vazia(QSize tamanho) {
    // A new pixmap holds undefined pixels, so the fill must come before any painting.
    QPixmap imagem(tamanho);
    imagem.fill(Qt::transparent);
    return imagem;
}

}  // namespace

// A stack of pipe-delimited lines, the look of the file the library writes, beside the name.
QPixmap Desenha_Logotipo_Tavrel(QSize tamanho) {
    QPixmap imagem = Tela_Vazia(tamanho);
    // Declared after the pixmap, so it is destroyed first; a painter must not outlive the device
    // it paints on.
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);

    // Leaves 6 pixels above and below: a height of 100 gives a square of 88.
    const qreal lado = tamanho.height() - 12.0;
    const QRectF quadro(6, 6, lado, lado);
    QLinearGradient fundo(quadro.topLeft(), quadro.bottomRight());
    fundo.setColorAt(0, QColor(0x1f, 0x4e, 0x9a));
    fundo.setColorAt(1, QColor(0x0d, 0x2b, 0x5e));
    p.setPen(Qt::NoPen);
    p.setBrush(fundo);
    p.drawRoundedRect(quadro, lado * 0.18, lado * 0.18);

    // Five "register lines", each cut by bars the way fields are.
    const qreal margem = lado * 0.16;
    // Five lines and the four gaps between them share nine equal parts: 88 less two margins of
    // 14.08 is 59.84, about 6.65 each.
    const qreal altura_linha = (lado - 2 * margem) / 9.0;
    for (int i = 0; i < 5; ++i) {
        const qreal y = quadro.top() + margem + i * 2 * altura_linha;
        const qreal largura = (lado - 2 * margem) * (i % 2 == 0 ? 1.0 : 0.72);
        p.setBrush(QColor(255, 255, 255, i == 0 ? 255 : 200));
        p.drawRoundedRect(QRectF(quadro.left() + margem, y, largura, altura_linha), 2, 2);
        p.setBrush(QColor(0x2e, 0xa0, 0x4a));
        // The offsets are fractions of the full line, so bars align in columns; the short lines,
        // at 0.72, still reach the bar at 0.62.
        for (qreal x : {0.0, 0.3, 0.62}) {
            if (x * (lado - 2 * margem) < largura)
                p.drawRect(QRectF(quadro.left() + margem + x * (lado - 2 * margem), y, 3, altura_linha));
        }
    }

    const QRectF texto(quadro.right() + 10, 0, tamanho.width() - quadro.right() - 12, tamanho.height());
    QFont nome(QStringLiteral("DejaVu Sans"));
    nome.setPixelSize(int(tamanho.height() * 0.36));
    nome.setBold(true);
    p.setFont(nome);
    p.setPen(QColor(0x0d, 0x2b, 0x5e));
    // Lifting only the bottom edge moves the centred text up by half as much: at height 100 the
    // box is 0 to 78 and its centre 39. The subtitle below lowers the top edge instead, for a
    // centre at 68.
    p.drawText(texto.adjusted(0, 0, 0, -tamanho.height() * 0.22), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Tavrel"));

    QFont subtitulo(QStringLiteral("DejaVu Sans"));
    subtitulo.setPixelSize(int(tamanho.height() * 0.14));
    p.setFont(subtitulo);
    p.setPen(QColor(0x2e, 0xa0, 0x4a));
    p.drawText(texto.adjusted(2, tamanho.height() * 0.36, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("SPED FCONT"));
    return imagem;
}

// A seal in the national colours with a checked document: the file passes the validation.
QPixmap Desenha_Logotipo_FCONT(QSize tamanho) {
    QPixmap imagem = Tela_Vazia(tamanho);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);

    const qreal diametro = tamanho.height() - 10.0;
    const QRectF selo(6, 5, diametro, diametro);
    p.setPen(QPen(QColor(0xf2, 0xc1, 0x00), diametro * 0.07));
    p.setBrush(QColor(0x00, 0x9c, 0x3b));
    // Half the ring's stroke falls outside the ellipse, about 3 pixels at height 100, hence the
    // inset.
    p.drawEllipse(selo.adjusted(3, 3, -3, -3));

    // The document, with a folded corner.
    const QRectF folha(selo.center().x() - diametro * 0.2, selo.center().y() - diametro * 0.27,
                       diametro * 0.4, diametro * 0.52);
    const qreal dobra = folha.width() * 0.3;
    QPainterPath contorno;
    contorno.moveTo(folha.topLeft());
    contorno.lineTo(folha.right() - dobra, folha.top());
    contorno.lineTo(folha.right(), folha.top() + dobra);
    contorno.lineTo(folha.bottomRight());
    contorno.lineTo(folha.bottomLeft());
    contorno.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(contorno);

    // The tick.
    QPen traco(QColor(0x00, 0x27, 0x76), diametro * 0.06, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(traco);
    // drawPath also fills an open path, so the brush is removed to leave only the stroke.
    p.setBrush(Qt::NoBrush);
    QPainterPath visto;
    visto.moveTo(folha.left() + folha.width() * 0.2, folha.top() + folha.height() * 0.55);
    visto.lineTo(folha.left() + folha.width() * 0.42, folha.top() + folha.height() * 0.75);
    visto.lineTo(folha.left() + folha.width() * 0.82, folha.top() + folha.height() * 0.3);
    p.drawPath(visto);

    const QRectF texto(selo.right() + 10, 0, tamanho.width() - selo.right() - 12, tamanho.height());
    QFont nome(QStringLiteral("DejaVu Sans"));
    nome.setPixelSize(int(tamanho.height() * 0.26));
    nome.setBold(true);
    p.setFont(nome);
    p.setPen(QColor(0x00, 0x27, 0x76));
    p.drawText(texto.adjusted(0, 0, 0, -tamanho.height() * 0.2), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("FCONT"));

    QFont subtitulo(QStringLiteral("DejaVu Sans"));
    subtitulo.setPixelSize(int(tamanho.height() * 0.11));
    p.setFont(subtitulo);
    p.setPen(QColor(0x00, 0x9c, 0x3b));
    p.drawText(texto.adjusted(2, tamanho.height() * 0.3, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8("Escrituração validada"));
    return imagem;
}
