// SPDX-License-Identifier: GPL-3.0-or-later
// Chapter 4, "Nunca más", reprinted from El Libertario Nº34.
// One array per page, its lines from the first body row down.

#include "content/texts/texts.hpp"

namespace tarbelo::content::texts {

namespace {

// Page 1.
constexpr BodyLine kPage1[] = {
    "Cuando cayeron las dictaduras, en las plazas se pedía: \"Que",
    "esto no vuelva a pasar, que nadie más sea arrancado de su casa",
    "de madrugada, que ninguna madre busque a su hijo en una morgue\".",
    "Se escribieron informes, se contaron los muertos, se abrieron",
    "algunas fosas. Y dos palabras resumieron aquel clamor colectivo:",
    "nunca más.\n",
    "Detrás de esas palabras hay miles de personas que un día desapa\u00AD",
    "recieron. Las sacaron de sus casas, de las fábricas, de las au\u00AD",
    "las, las llevaron a cuarteles y centros clandestinos, las tortu\u00AD",
    "raron durante semanas y después las mataron, las enterraron sin",
    "nombre o las arrojaron al mar. El Estado negaba saber nada. No",
};

// Page 2.
constexpr BodyLine kPage2[] = {
    "había cuerpos, no había presos, no había culpables: sólo un va\u00AD",
    "cío que las familias llenaban con fotografías y con preguntas.\n",
    "Pasaron pocos años, y en nombre de la \"reconciliación nacional\"",
    "los mismos gobiernos democráticos que habían prometido justicia",
    "aprobaron leyes de amnistía, de punto final y de obediencia de\u00AD",
    "bida, y firmaron indultos. Los torturadores volvieron a sus ca\u00AD",
    "sas, y algunos a sus puestos. Hoy se cruzan por la calle con sus",
    "víctimas, cobran su pensión y dan entrevistas. La impunidad no",
    "es un olvido ni un error: es la continuación del terror por",
    "otros medios, el aviso de que quien mata en nombre del Estado no",
    "tiene nada que temer.\n",
};

// Page 3.
constexpr BodyLine kPage3[] = {
    "Por eso la memoria es un arma. El poder necesita que olvidemos,",
    "porque sólo un pueblo sin memoria acepta que todo vuelva a empe\u00AD",
    "zar. Recordar no es vivir en el pasado ni buscar venganza: es",
    "negarse a aceptar que el terror fue un accidente, cuando fue el",
    "verdadero rostro del Estado. Nombrar a los desaparecidos, contar",
    "lo que pasó y señalar a los responsables, aunque ningún juez lo",
    "haga, es mantener abierta una herida que el poder quiere cerrar",
    "en falso. Ningún gobierno nos va a garantizar ese nunca más: es",
    "tarea nuestra, y empieza por no olvidar.\n",
};

}  // namespace

// Page k of chapter 4 is element k - 1. Pages 1 and 2 hold eleven lines and page 3 holds nine, so
// its last two body rows stay blank. Page 1 ends inside a paragraph, with its last "No" followed
// on page 2 by "había cuerpos". Page 2's last line closes a paragraph, so page 3 starts a new one.
// Adding or removing a page means changing the 3 here and in texts.hpp together.
const std::array<PageText, 3> kNuncaMas{
    PageText(kPage1),
    PageText(kPage2),
    PageText(kPage3),
};

}  // namespace tarbelo::content::texts
