import type { Dictionary } from './types';

export const es = {
  system: {
    retry: 'Reintentar',
    dismiss: 'Descartar',
    close: 'Cerrar',
    widgetError: 'Error del widget',
    tryAgain: 'Reintentar',
    loading: 'Cargando…',
    connecting: 'Conectando…',
    offline: 'Sin conexión a internet. Revisa tu red o VPN.',
    stalled: 'No podemos contactar con los servidores de Vask. Tu conexión puede ser inestable, estar bloqueada o filtrada.',
    connectionInterrupted: 'Conexión interrumpida',
    connectionRestored: 'Conexión restablecida',
    notifications: 'Notificaciones',
    deleteAccount: 'Eliminar cuenta',
    update: {
      updateNow: 'Actualizar ahora',
      downloadFallback: 'No pudimos iniciar la actualización. Descarga la última versión desde nuestra web o desde tu tienda de aplicaciones.',
      later: 'Más tarde',
    },
  },
  updates: {
    banner: {
      available: 'Nueva actualización disponible',
      updateNow: 'Actualizar ahora',
      installing: 'Instalando actualización... {progress}%',
    },
    check: {
      upToDate: 'Tienes la versión más reciente.',
      available: 'La versión {version} está disponible.',
      checking: 'Ya se están buscando actualizaciones…',
      installing: 'Ya se está instalando una actualización.',
      unsupported: 'Esta versión se actualiza desde la tienda de la que procede.',
      offline: 'No se pudo conectar con el servidor de actualizaciones. Comprueba tu conexión e inténtalo de nuevo.',
      failed: 'No se pudieron buscar actualizaciones: {reason}',
      unknownReason: 'error desconocido',
    },
  },
  portfolio: {
    error: {
      network: {
        body: 'Error de red o del servidor. Inténtalo de nuevo.',
      },
    },
  },
  g8: {
    aiLanguage: {
      title: 'Idioma de las respuestas de la IA',
      auto: 'Automático (según la interfaz)',
    },
  },
  welcome: {
    title: 'Bienvenido a Vask Terminal',
    subtitle: 'Mercados, análisis y un analista de IA en una sola ventana.',
    getStarted: 'Empezar',
    signIn: 'Iniciar sesión',
    haveAccount: '¿Ya tienes una cuenta?',
  },
  auth: {
    loginTitle: 'Inicia sesión en Vask',
    registerTitle: 'Crea tu cuenta de Vask',
    email: 'Correo electrónico',
    password: 'Contraseña',
    login: 'Iniciar sesión',
    register: 'Crear cuenta',
    working: 'Un momento…',
    noAccount: '¿No tienes una cuenta?',
    createOne: 'Crea una',
    haveAccount: '¿Ya tienes una cuenta?',
    back: 'Atrás',
  },
  onboarding: {
    introTitle: 'Tus mercados, una sola terminal',
    introBody: 'Acopla los paneles que necesites, pregunta lo que quieras al analista de IA y guarda tu investigación en un solo lugar.',
    continue: 'Continuar',
    skip: 'Omitir',
  },
  shell: {
    signedInAs: 'Sesión iniciada como {email}',
    logOut: 'Cerrar sesión',
    workspaceComing: 'Estamos preparando tu espacio de trabajo.',
    dashboard: 'Panel de mercado',
  },
  panels: {
    coming: '{panel} llegará en una próxima actualización.',
  },
} satisfies Dictionary;
