import type { Dictionary } from './types';

export const en = {
  system: {
    retry: 'Retry',
    dismiss: 'Dismiss',
    close: 'Close',
    widgetError: 'Widget error',
    tryAgain: 'Try again',
    loading: 'Loading…',
    connecting: 'Connecting…',
    offline: 'No internet connection. Check your network or VPN.',
    stalled: "Can't reach Vask's servers. Your link may be unstable, blocked, or filtered.",
    connectionInterrupted: 'Connection interrupted',
    connectionRestored: 'Connection restored',
    notifications: 'Notifications',
    deleteAccount: 'Delete account',
    update: {
      updateNow: 'Update Now',
      downloadFallback: "We couldn't start the update. Please download the latest version from our website or from your app store.",
      later: 'Later',
    },
  },
  updates: {
    banner: {
      available: 'New update available',
      updateNow: 'Update now',
      installing: 'Installing update... {progress}%',
    },
    check: {
      upToDate: "You're running the latest version.",
      available: 'Version {version} is available.',
      checking: 'Already checking for updates…',
      installing: 'An update is already being installed.',
      unsupported: 'This version is updated through the store it came from.',
      offline: "Couldn't reach the update server. Check your connection and try again.",
      failed: "Couldn't check for updates: {reason}",
      unknownReason: 'unknown error',
    },
  },
  portfolio: {
    error: {
      network: {
        body: 'Network or server error. Try again.',
      },
    },
  },
  g8: {
    aiLanguage: {
      title: 'AI response language',
      auto: 'Auto (follow interface)',
    },
  },
  welcome: {
    title: 'Welcome to Vask Terminal',
    subtitle: 'Markets, research and an AI analyst in one window.',
    getStarted: 'Get started',
    signIn: 'Sign in',
    haveAccount: 'Already have an account?',
  },
  auth: {
    loginTitle: 'Sign in to Vask',
    registerTitle: 'Create your Vask account',
    email: 'Email',
    password: 'Password',
    login: 'Sign in',
    register: 'Create account',
    working: 'Please wait…',
    noAccount: "Don't have an account?",
    createOne: 'Create one',
    haveAccount: 'Already have an account?',
    back: 'Back',
  },
  onboarding: {
    introTitle: 'Your markets, one terminal',
    introBody: 'Dock the panels you need, ask the AI analyst anything, and keep your research in one place.',
    continue: 'Continue',
    skip: 'Skip',
  },
  shell: {
    signedInAs: 'Signed in as {email}',
    logOut: 'Log Out',
    workspaceComing: 'Your workspace is being set up.',
    dashboard: 'Market dashboard',
  },
  panels: {
    coming: '{panel} is coming in an upcoming update.',
  },
} satisfies Dictionary;
