// The two pictures of the side panel, painted at run time so the program ships no image files.
#pragma once

#include <QPixmap>
#include <QSize>

QPixmap Desenha_Logotipo_Tavrel(QSize tamanho);
QPixmap Desenha_Logotipo_FCONT(QSize tamanho);
