import type { Dictionary } from './types';

export const fr = {
  system: {
    retry: 'Réessayer',
    dismiss: 'Ignorer',
    close: 'Fermer',
    widgetError: 'Erreur du widget',
    tryAgain: 'Réessayer',
    loading: 'Chargement…',
    connecting: 'Connexion…',
    offline: 'Pas de connexion internet. Vérifiez votre réseau ou votre VPN.',
    stalled: 'Impossible de joindre les serveurs de Vask. Votre connexion est peut-être instable, bloquée ou filtrée.',
    connectionInterrupted: 'Connexion interrompue',
    connectionRestored: 'Connexion rétablie',
    notifications: 'Notifications',
    deleteAccount: 'Supprimer le compte',
    update: {
      updateNow: 'Mettre à jour',
      downloadFallback: "Impossible de lancer la mise à jour. Téléchargez la dernière version sur notre site ou dans votre boutique d'applications.",
      later: 'Plus tard',
    },
  },
  updates: {
    banner: {
      available: 'Nouvelle mise à jour disponible',
      updateNow: 'Mettre à jour maintenant',
      installing: 'Installation de la mise à jour... {progress}%',
    },
    check: {
      upToDate: 'Vous utilisez la dernière version.',
      available: 'La version {version} est disponible.',
      checking: 'Recherche de mises à jour déjà en cours…',
      installing: 'Une mise à jour est déjà en cours d’installation.',
      unsupported: 'Cette version est mise à jour par la boutique dont elle provient.',
      offline: 'Impossible de joindre le serveur de mises à jour. Vérifiez votre connexion et réessayez.',
      failed: 'Impossible de rechercher des mises à jour : {reason}',
      unknownReason: 'erreur inconnue',
    },
  },
  portfolio: {
    error: {
      network: {
        body: 'Erreur réseau ou serveur. Réessayez.',
      },
    },
  },
  g8: {
    aiLanguage: {
      title: "Langue des réponses de l'IA",
      auto: "Automatique (selon l'interface)",
    },
  },
  welcome: {
    title: 'Bienvenue sur Vask Terminal',
    subtitle: 'Marchés, recherche et un analyste IA dans une seule fenêtre.',
    getStarted: 'Commencer',
    signIn: 'Se connecter',
    haveAccount: 'Vous avez déjà un compte ?',
  },
  auth: {
    loginTitle: 'Se connecter à Vask',
    registerTitle: 'Créez votre compte Vask',
    email: 'E-mail',
    password: 'Mot de passe',
    login: 'Se connecter',
    register: 'Créer un compte',
    working: 'Un instant…',
    noAccount: "Vous n'avez pas de compte ?",
    createOne: 'Créez-en un',
    haveAccount: 'Vous avez déjà un compte ?',
    back: 'Retour',
  },
  onboarding: {
    introTitle: 'Vos marchés, un seul terminal',
    introBody: "Ancrez les panneaux dont vous avez besoin, interrogez l'analyste IA et gardez vos recherches au même endroit.",
    continue: 'Continuer',
    skip: 'Passer',
  },
  shell: {
    signedInAs: 'Connecté en tant que {email}',
    logOut: 'Se déconnecter',
    workspaceComing: 'Votre espace de travail est en cours de préparation.',
    dashboard: 'Tableau de bord des marchés',
  },
  panels: {
    coming: '{panel} arrive dans une prochaine mise à jour.',
  },
} satisfies Dictionary;
