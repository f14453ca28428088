import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const es = {
  intro: {
    progress: 'Paso {current} de {total}',
    back: '←',
    backLabel: 'Atrás',
    next: 'Siguiente',
    start: 'Empezar',
    skip: 'Omitir',
    welcome: { title: 'Tus mercados, una sola terminal', body: 'Acopla los paneles que necesitas, pregunta lo que quieras al analista de IA y guarda tu análisis en un solo lugar.' },
    proof: {
      title: 'Hecha para tu forma de operar',
      body: 'Acciones, cripto, divisas y materias primas juntas, con un analista que muestra sus fuentes.',
      points: { markets: 'Precios en vivo de cuatro mercados', desks: 'Mesas predefinidas macro y cripto', analyst: 'Respuestas con gráficos y fuentes' },
    },
  },
  deskStep: {
    title: 'Elige tu mesa',
    subtitle: 'Elige un diseño inicial. Siempre podrás cambiarlo después.',
    continue: 'Continuar',
    widgets: '{count} widgets',
    choices: 'Diseños iniciales',
  },
  tours: {
    progress: 'Paso {current} de {total}',
    buttons: { next: 'Siguiente', gotIt: 'Entendido', done: 'Hecho', skip: 'Omitir', showMe: 'Muéstramelo', skipTour: 'Omitir recorrido', seeAll: 'Ver todos los recorridos', notNow: 'Ahora no' },
    welcome: {
      title: 'Bienvenido a Vask',
      description: 'Los tres gestos que hacen rápida la terminal.',
      hello: { title: 'Bienvenido a Vask', body: 'Un minuto para ver los gestos que hacen rápida la terminal.' },
      drag: { title: 'Arrastra activos al chat', body: 'Arrastra cualquier fila del Explorador al cuadro del chat. El analista responderá teniendo en cuenta ese activo.' },
      modes: { title: 'Dos velocidades y fuentes en vivo', body: 'Respuestas rápidas en segundos y búsqueda profunda cuando importa. Activa las fuentes en vivo para ver en qué se basa una respuesta.' },
      palette: { title: '⌘K es tu mando', body: 'Pulsa ⌘K para abrir la paleta de comandos: símbolos, paneles, plantillas y comandos / en un solo cuadro. Pruébalo ahora.' },
      done: { title: 'Todo listo', body: 'Repite este recorrido o prueba los demás cuando quieras desde Ajustes.' },
    },
    watchlist: {
      title: 'Domina las listas',
      description: 'Listas, carpetas y alta rápida.',
      lists: { title: 'Aquí viven tus listas', body: 'Cambia de lista, crea carpetas y mira los precios moverse en vivo.' },
      select: { title: 'Selección múltiple + arrastrar', body: 'Haz clic con Mayús o ⌘ para elegir varias filas y arrástralas a una carpeta, al chat o al área de paneles.' },
      quickAdd: { title: 'Alta rápida desde ⌘K', body: 'Pulsa ⌘K, escribe /watchlist y pulsa Intro. En el diálogo Añadir a la lista, escribe el símbolo y pulsa Añadir.' },
    },
    chat: {
      title: 'Chat de IA avanzado',
      description: 'Pestañas, adjuntos y modos.',
      tabs: { title: 'Una pestaña por conversación', body: 'Separa las preguntas en pestañas; cada una recuerda su propio contexto.' },
      attach: { title: 'Adjunta PDF e imágenes', body: 'Añade un informe, un documento o una captura de un gráfico y pregunta sobre ello.' },
      modes: { title: 'Elige el modo adecuado', body: 'Rápido para respuestas ágiles, búsqueda profunda para un análisis completo con fuentes.' },
    },
  },
} satisfies Dictionary;
