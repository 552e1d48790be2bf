// SPDX-License-Identifier: GPL-3.0-or-later
// Chapter 2, "Derechos y humanos", reprinted from Desalambrar Nº3.
// One array per page, its lines from the first body row down.

#include "content/texts/texts.hpp"

namespace tarbelo::content::texts {

namespace {

// Page 1.
constexpr BodyLine kPage1[] = {
    "Pocas palabras se pronuncian hoy con tanta solemnidad como estas",
    "dos: derechos humanos. Las repiten los presidentes en sus dis\u00AD",
    "cursos y las recitan los diplomáticos en la ONU: \"Todos los se\u00AD",
    "res humanos nacen libres e iguales en dignidad y derechos\". Las",
    "invocan los generales, los banqueros y los embajadores, los mis\u00AD",
    "mos que luego firman los decretos, los préstamos y los tratados.",
    "Todos parecen estar de acuerdo. Y cuando todos los que mandan",
    "están de acuerdo en algo, conviene preguntarse qué es exactamen\u00AD",
    "te lo que se está diciendo.\n",
    "La primera pregunta es sencilla: ¿quién proclama los derechos",
    "humanos? No los proclaman los campesinos sin tierra, ni las",
};

// Page 2.
constexpr BodyLine kPage2[] = {
    "obreras de las maquilas, ni los presos, ni los niños que duermen",
    "en la calle. Los proclaman los Estados, reunidos en salones con",
    "alfombra, con traducción simultánea y cócteles al terminar la",
    "sesión. Y la segunda pregunta es la que de verdad nos importa:",
    "¿quién los disfruta?\n",
    "Sobre el papel, todos. En la vida real, muy pocos. El derecho a",
    "la vida no le sirve de mucho a quien muere de una enfermedad que",
    "se cura con unas pastillas que no puede pagar. El derecho al",
    "trabajo es una burla para los millones de parados que hacen cola",
    "cada mañana a la puerta de la oficina de empleo. El derecho a la",
    "educación acaba, para muchos niños, el día en que la familia",
};

// Page 3.
constexpr BodyLine kPage3[] = {
    "necesita que trabajen y traigan un jornal a casa. Y el derecho a",
    "la vivienda figura en muchas constituciones, mientras tantas",
    "ciudades crecen rodeadas de barrios de chabolas sin agua ni",
    "luz. Más de una constitución proclama con toda solemnidad",
    "que \"toda persona tiene derecho a disfrutar de una vivienda",
    "digna\", y la policía que debería hacer cumplir ese precepto es",
    "la misma que echa a la calle a quien no puede pagar el alquiler.\n",
    "Pero la hipocresía no se queda en lo que se deja de hacer. Los",
    "mismos Estados que firman las declaraciones y los pactos inter\u00AD",
    "nacionales son los que encarcelan, matan de hambre y torturan.",
    "Eso sí, la tortura nunca se llama tortura: se llama",
};

// Page 4.
constexpr BodyLine kPage4[] = {
    "\"interrogatorio\". No hay en ello contradicción alguna: el Estado",
    "firma con una mano y golpea con la otra, y las dos manos perte\u00AD",
    "necen al mismo cuerpo. Cada año se publican informes sobre la",
    "tortura en el mundo, y cada año la lista incluye a buena parte",
    "de los países que se sentaron a redactar aquellos textos. Cuando",
    "algo llega a saberse, el ministro del ramo sale en la televisión",
    "para explicar que se trata de un caso aislado, que se abrirá una",
    "investigación y que \"el Gobierno no tolerará ningún exceso de",
    "sus agentes\". A los detenidos, en cambio, se les llama",
    "\"subversivos\" o \"terroristas\", y con eso basta para que nadie",
    "pregunte por ellos.\n",
};

// Page 5.
constexpr BodyLine kPage5[] = {
    "El hambre tampoco es una catástrofe natural. Se produce, se ad\u00AD",
    "ministra y se exporta. Cuando un gobierno obedece al Fondo Mone\u00AD",
    "tario, encarece el pan y la leche y cierra hospitales para pagar",
    "la deuda, la prensa no habla nunca de hambre sino de \"ajuste",
    "estructural\", de \"sacrificios necesarios\" y de \"sanear la",
    "economía\". Los que hacen los sacrificios son siempre los mismos,",
    "y los que sanean sus cuentas también.\n",
    "Nada de esto quiere decir que los derechos no valgan nada. Al",
    "contrario: valen tanto que conviene saber de dónde vienen. Nos",
    "han enseñado que son un regalo, que un buen día unos hombres",
    "sabios se reunieron y decidieron concederlos. La historia cuenta",
};

// Page 6. The worker's reply runs on in a second paragraph, which opens with its quote again.
constexpr BodyLine kPage6[] = {
    "otra cosa. Detrás de cada derecho que hoy figura en una ley hay",
    "una huelga, un motín, una cárcel llena, un entierro multitudina\u00AD",
    "rio. La libertad de reunión la ganaron quienes se reunían cuando",
    "estaba prohibido; la libertad de prensa, quienes imprimían pe\u00AD",
    "riódicos clandestinos y pagaban por ello con años de presidio.",
    "Los libros de texto lo cuentan de otro modo: \"El progreso trajo",
    "los derechos\". Dice una obrera: \"Mentira. Nadie nos regaló nada.\n",
    "\"Las ocho horas, el descanso del domingo, la libertad sindical:",
    "todo lo arrancamos con huelgas y con cárcel. Lo que se concede,",
    "se quita\". Por eso suena tan falso oír a un gobierno \"conceder",
    "derechos\". Un periódico obrero lo escribió hace un siglo: \"Los",
};

// Page 7.
constexpr BodyLine kPage7[] = {
    "derechos no se mendigan ni se agradecen. Se conquistan, y des\u00AD",
    "pués hay que defenderlos cada día, porque el poder no descansa",
    "nunca y espera el momento de recuperar lo que tuvo que ceder.",
    "Quien confía sus derechos a la buena voluntad de un gobierno ya",
    "los ha perdido. Sólo un pueblo organizado y consciente de su",
    "fuerza puede conservarlos y ganar otros nuevos\".\n",
    "Hay además otra trampa: se nos presentan la libertad y la igual\u00AD",
    "dad por separado, como si hubiera que elegir. Unos gobiernos",
    "presumen de libertad mientras media población vive en la mise\u00AD",
    "ria; otros presumen de igualdad y encierran a quien piensa por",
    "su cuenta. La libertad sin igualdad es el privilegio de unos",
};

// Page 8.
constexpr BodyLine kPage8[] = {
    "pocos, y la igualdad sin libertad es la disciplina de un cuar\u00AD",
    "tel. Sólo juntas tienen sentido. Nadie nos las regalará: serán",
    "nuestras el día en que las hagamos realidad con nuestras manos.\n",
};

}  // namespace

// Page k of chapter 2 is element k - 1. Each span takes its size from its array: eleven lines for
// pages 1 to 7 (body rows 9 to 19) and three for page 8, whose last eight body rows stay blank.
// The spans point into the arrays above, which have static storage, so they stay valid for the
// whole run. The type must match the extern declaration in texts.hpp, which this file includes, so
// a change in page count has to be made in both places or the build fails. No page here ends in a
// soft hyphen, so no word is divided across a page end.
const std::array<PageText, 8> kDerechosYHumanos{
    PageText(kPage1), PageText(kPage2), PageText(kPage3), PageText(kPage4),
    PageText(kPage5), PageText(kPage6), PageText(kPage7), PageText(kPage8),
};

}  // namespace tarbelo::content::texts
