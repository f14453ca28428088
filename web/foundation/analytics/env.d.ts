// Build settings of the analytics channels; each channel stays off while its setting is empty.
interface ImportMetaEnv {
  readonly VASK_PRODUCT_ANALYTICS_KEY?: string;
  readonly VASK_APP_MEASUREMENT_ID?: string;
}
