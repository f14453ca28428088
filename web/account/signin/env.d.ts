// Build settings of the provider sign-in flows (read in providerConfig.ts).
interface ImportMetaEnv {
  readonly VASK_APPLE_AUTH_URL?: string;
  readonly VASK_GOOGLE_AUTH_URL?: string;
  readonly VASK_APPLE_CLIENT_ID?: string;
  readonly VASK_GOOGLE_CLIENT_ID?: string;
}
