// SPDX-License-Identifier: GPL-3.0-or-later
// Chapter 1, "Editorial": the editorial collective presents the first issue.
// One array per page, its lines from the first body row down.

#include "content/texts/texts.hpp"

namespace tarbelo::content::texts {

namespace {

// Page 1.
constexpr BodyLine kPage1[] = {
    "Tienes delante, en la pantalla de tu ordenador, el primer número",
    "de Tarbelo Orbenatila, una revista electrónica anarquista hecha",
    "por un pequeño colectivo de compañeras y compañeros que un buen",
    "día decidimos que las ideas libertarias también podían viajar",
    "por los hilos del teléfono y dentro de un disquete. No somos una",
    "editorial ni tenemos detrás partido, sindicato o empresa alguna:",
    "somos gente que lee, que discute y que quiere que las ideas cir\u00AD",
    "culen de mano en mano, como circularon siempre las hojas obreras",
    "y los periódicos clandestinos.\n",
    "En este número publicamos \"Derechos y humanos\" y \"Encuentro en",
    "México\", dos artículos aparecidos en la revista Desalambrar Nº3,",
};

// Page 2.
constexpr BodyLine kPage2[] = {
    "y \"Nunca más\", que se publicó en El Libertario Nº34. Los hemos",
    "elegido porque creemos que se complementan. El primero se pre\u00AD",
    "gunta quién proclama los derechos humanos y quién los disfruta",
    "de verdad, y por qué los mismos Estados que firman solemnes de\u00AD",
    "claraciones encarcelan, matan de hambre y torturan. El segundo",
    "es la crónica de un encuentro anarquista celebrado en México, al",
    "que acudieron grupos e individuos de varios países para conocer\u00AD",
    "se, discutir y ponerse de acuerdo en unas cuantas tareas comu\u00AD",
    "nes. El tercero habla de la memoria frente a las dictaduras y el",
    "terrorismo de Estado: de los desaparecidos, de las leyes que",
    "perdonan a los torturadores y de por qué recordar es también una",
};

// Page 3.
constexpr BodyLine kPage3[] = {
    "forma de luchar. Agradecemos a ambas publicaciones, y a quienes",
    "escribieron esos textos, que nos hayan permitido difundirlos por",
    "este medio.\n",
    "¿Por qué una revista en disquete? Porque el papel cuesta dinero",
    "y la imprenta más todavía, porque el correo es lento y caro, y",
    "porque un disquete se copia en un minuto sin pedir permiso a",
    "nadie. Una revista electrónica no tiene tirada: tiene tantos",
    "ejemplares como personas quieran copiarla. Se puede dejar en un",
    "BBS, pasar a una amiga, enviar por módem a la otra punta del",
    "mundo o llevar en el bolsillo al otro lado de una frontera. No",
    "hay quiosco que la rechace, ni distribuidora que le ponga condi\u00AD",
};

// Page 4.
constexpr BodyLine kPage4[] = {
    "ciones, ni censor que pueda secuestrar la edición entera, porque",
    "la edición está repartida en cientos de cajones. El medio es",
    "barato, es libre y no pertenece a nadie, y eso, en los tiempos",
    "que corren, ya es una pequeña victoria.\n",
    "No queremos, sin embargo, hacernos ilusiones. Un ordenador no",
    "hace la revolución, ni un módem sustituye a la asamblea, a la",
    "charla en el bar o a la manifestación. Las ideas se contrastan",
    "con la vida y se ponen a prueba en la calle, en el trabajo, en",
    "el barrio. Lo que sí puede hacer este medio es ayudar a que esas",
    "ideas lleguen más lejos y más deprisa, y a que quienes las com\u00AD",
    "parten se encuentren.\n",
};

// Page 5.
constexpr BodyLine kPage5[] = {
    "Tampoco pretendemos ser la voz de nadie. El anarquismo nunca ha",
    "tenido un centro ni un comité que dicte la línea correcta, y",
    "esta revista no quiere ser una excepción. En sus páginas caben",
    "opiniones distintas, incluso opuestas, si nacen de la reflexión",
    "y del respeto. Publicar un texto no significa que estemos de",
    "acuerdo con todo lo que dice, sino que creemos que merece ser",
    "leído y discutido.\n",
    "Una advertencia: la red no es tan libre como parece. Tus mensa\u00AD",
    "jes pueden caer en malas manos, y cada llamada deja un rastro.",
    "Usa la cabeza: no des nombres ni direcciones de nadie, y recuer\u00AD",
    "da que la prudencia es parte de la solidaridad.\n",
};

// Page 6.
constexpr BodyLine kPage6[] = {
    "Usar la revista es muy sencillo. No hace falta más que un PC",
    "cualquiera, por viejo que sea: la revista funciona en modo texto",
    "y cabe en un disquete con espacio de sobra. Desde el menú eli\u00AD",
    "ges el artículo que quieras leer y después pasas las páginas con",
    "el teclado, como quien hojea una revista de papel. Si algo no",
    "funciona como debería, cuéntaselo a quien te pasó el disquete y",
    "lo arreglaremos en el próximo número.\n",
    "Esta revista no tiene copyright. Cópiala, regálala, déjala en tu",
    "BBS favorito, imprímela y pégala en las paredes si quieres. Lo",
    "único que te pedimos es que no la vendas y que no cambies el",
    "contenido de los artículos ni su procedencia.\n",
};

// Page 7.
constexpr BodyLine kPage7[] = {
    "Por último, y esto es lo más importante: esta revista será lo",
    "que sus lectoras y lectores quieran que sea. Queremos recibir",
    "artículos, crónicas, noticias de luchas y de presos, reseñas de",
    "libros y de fanzines, traducciones, poemas y también cartas que",
    "nos digan en qué nos equivocamos. Dale tu texto, en papel o en",
    "disquete, a quien te pasó la revista, o cópialo con ella en tu",
    "disquete y pásalo: de mano en mano, nos llegará. No importa que",
    "escribas poco o que nunca hayas escrito: importa lo que tengas",
    "que contar. Entre todas y todos haremos el segundo número.\n",
    "Salud y anarquía.\n",
    "                                             El colectivo editor\n",
};

}  // namespace

// Page k of chapter 1 is element k - 1, and all seven pages hold eleven lines. Page 3 ends in
// "condi" with a soft hyphen, shown as "condi-" on its last row, and page 4 opens with "ciones".
// By the reading-text rule, "condiciones" is given whole on page 3, and page 4's reading text
// starts after that piece, with "ni censor". The last page's final three lines each close a
// paragraph. The signature's leading blanks count as columns and must stay within the 64. The 7
// here must match the declaration in texts.hpp.
const std::array<PageText, 7> kEditorial{
    PageText(kPage1), PageText(kPage2), PageText(kPage3), PageText(kPage4),
    PageText(kPage5), PageText(kPage6), PageText(kPage7),
};

}  // namespace tarbelo::content::texts
