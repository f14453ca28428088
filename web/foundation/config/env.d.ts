// Build settings that reach the code through Vite's import.meta.env (envPrefix "VASK_").
interface ImportMetaEnv {
  readonly VASK_API_URL?: string;
  readonly VASK_APP_VERSION?: string;
  readonly VASK_DISTRIBUTION?: string;
  readonly VASK_DISTRIBUTION_CHANNEL?: string;
  readonly VASK_ERROR_REPORTING_DSN?: string;
  readonly VASK_ERROR_REPORTING_ENV?: string;
  readonly VASK_ERROR_REPORTING_RELEASE?: string;
  readonly VASK_PUSH_CONFIG?: string;
  readonly VASK_DOWNLOAD_URL?: string;
}
