// Build settings of account management (Vite's import.meta.env, envPrefix "VASK_").
interface ImportMetaEnv {
  readonly VASK_SUPPORT_EMAIL?: string;
  readonly VASK_TERMS_URL?: string;
}
