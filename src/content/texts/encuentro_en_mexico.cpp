// SPDX-License-Identifier: GPL-3.0-or-later
// Chapter 3, "Encuentro en México", reprinted from Desalambrar Nº3.
// One array per page, its lines from the first body row down.

#include "content/texts/texts.hpp"

namespace tarbelo::content::texts {

namespace {

// Page 1.
constexpr BodyLine kPage1[] = {
    "Durante tres días de finales de verano, en un local prestado por",
    "un sindicato de maestros en las afueras de la capital mexicana,",
    "se celebró un encuentro anarquista al que acudieron cerca de",
    "ciento cincuenta personas. Lo convocaron varios colectivos li\u00AD",
    "bertarios mexicanos bajo el lema \"Sin fronteras ni patrones\",",
    "con una idea muy clara: conocernos, discutir cara a cara y po\u00AD",
    "nernos de acuerdo en algunas tareas comunes.\n",
    "La mayoría de los asistentes venía de distintas ciudades del",
    "país, desde el norte industrial hasta los pueblos del sur. Pero",
    "llegaron también compañeros y compañeras de Estados Unidos, de",
    "Guatemala, de Argentina, de Uruguay, de Chile, de Brasil, de",
};

// Page 2.
constexpr BodyLine kPage2[] = {
    "España y de Francia. Había grupos de afinidad, ateneos, colecti\u00AD",
    "vos que editan periódicos y fanzines, gente de una radio libre,",
    "un grupo de apoyo a los presos, estudiantes, obreros, campesinos",
    "y bastantes personas que llegaron por su cuenta, sin organiza\u00AD",
    "ción detrás, sólo porque les interesaba. Cada cual se pagó el",
    "viaje como pudo, y los compañeros mexicanos se encargaron del",
    "alojamiento y de la comida con una generosidad que ninguno de",
    "los que estuvimos olvidará.\n",
    "Las discusiones se organizaron en asambleas generales por la",
    "mañana y en grupos de trabajo por la tarde. El tema que más",
    "tiempo ocupó fue, como era de esperar, el levantamiento indígena",
};

// Page 3.
constexpr BodyLine kPage3[] = {
    "de Chiapas: cómo apoyar a las comunidades que resisten sin con\u00AD",
    "vertirnos en propagandistas de ningún ejército, por muy simpáti\u00AD",
    "co que nos resulte. Se habló también del tratado de libre comer\u00AD",
    "cio y de lo que significa para los trabajadores de los tres paí\u00AD",
    "ses que lo firmaron, de la represión y los presos, de la situa\u00AD",
    "ción de las mujeres dentro y fuera del movimiento, del antimili\u00AD",
    "tarismo y de la objeción de conciencia. No faltaron las discu\u00AD",
    "siones acaloradas, ni los viejos debates entre quienes confían",
    "en el sindicato y quienes desconfían de toda organización esta\u00AD",
    "ble, pero nadie se levantó de la mesa y todos escuchamos más de",
    "lo que hablamos.\n",
};

// Page 4.
constexpr BodyLine kPage4[] = {
    "Al final se tomaron pocos acuerdos, pero concretos. Crear una",
    "red de contactos entre los grupos asistentes, sin comité central",
    "ni secretaría permanente, que se mantenga por correo postal y,",
    "donde sea posible, por BBS y correo electrónico. Intercambiar",
    "las publicaciones de cada grupo y traducir los textos más inte\u00AD",
    "resantes. Impulsar una campaña común de apoyo a los presos de",
    "uno y otro lado de la frontera. Y volver a reunirnos dentro de",
    "dos años en otro país del continente, que elegirá la propia red.\n",
    "Nos despedimos con una fiesta que duró hasta el amanecer, con",
    "canciones en varias lenguas y la sensación de que algo había",
    "empezado. Queda mucho por hacer, pero ya no estamos tan solos.\n",
};

}  // namespace

// Page k of chapter 3 is element k - 1, and each of the four pages holds eleven lines, filling
// rows 9 to 19. Sentences run over page ends without a divided word: page 1 ends on "de" and page
// 2 opens with "España", and page 2 ends on "indígena" with "de Chiapas" opening page 3. Page 3's
// last line closes a paragraph, so page 4 opens a new one. Page 4's last line closes one too. The
// 4 here must match the declaration in texts.hpp.
const std::array<PageText, 4> kEncuentroEnMexico{
    PageText(kPage1),
    PageText(kPage2),
    PageText(kPage3),
    PageText(kPage4),
};

}  // namespace tarbelo::content::texts
