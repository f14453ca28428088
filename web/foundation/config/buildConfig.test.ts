import { describe, expect, it } from 'vitest';
import { readBuildConfig } from './buildConfig';

describe('build configuration', () => {
  it.each([
    ['missing', undefined],
    ['blank', '   '],
    ['not a URL', 'api.example'],
    ['not http(s)', 'ftp://api.example.com'],
  ])('a %s API address is a fatal problem', (_label, value) => {
    const { config, fatalProblem } = readBuildConfig({ VASK_API_URL: value });
    expect(fatalProblem).toMatch(/VASK_API_URL/);
    expect(config.API_URL).toBe('');
  });

  it('drops trailing slashes from the API address', () => {
    const { config, fatalProblem } = readBuildConfig({ VASK_API_URL: 'https://api.example.com//' });
    expect(fatalProblem).toBeNull();
    expect(config.API_URL).toBe('https://api.example.com');
  });

  it('fills the release and environment from the version when they are not set', () => {
    const { config } = readBuildConfig({ VASK_API_URL: 'https://api.example.com', VASK_APP_VERSION: '1.1.23', VASK_ERROR_REPORTING_RELEASE: '' }, '0.0.1');
    expect(config).toMatchObject({ APP_VERSION: '1.1.23', ERROR_REPORTING_RELEASE: 'vask-terminal@1.1.23', ERROR_REPORTING_ENV: 'production', ERROR_REPORTING_DSN: null });
    expect(readBuildConfig({ VASK_API_URL: 'https://a.example' }, '0.0.1').config.APP_VERSION).toBe('0.0.1');
  });

  it.each([
    ['{"apiKey":"k","appId":"a"}', { apiKey: 'k', appId: 'a' }, 0],
    ['not json', null, 1],
    ['["a"]', null, 1],
  ])('push settings %s', (raw, expected, warnings) => {
    const result = readBuildConfig({ VASK_API_URL: 'https://a.example', VASK_PUSH_CONFIG: raw });
    expect(result.config.PUSH_CONFIG).toEqual(expected);
    expect(result.warnings).toHaveLength(warnings);
  });
});
