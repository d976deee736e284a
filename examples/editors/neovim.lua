-- sonalith lsp for every XML buffer (Neovim 0.7 or later; init.lua).
local sonalith
vim.api.nvim_create_autocmd('FileType', {
  pattern = 'xml',
  callback = function(args)
    sonalith = sonalith or vim.lsp.start_client({ name = 'sonalith', cmd = { 'sonalith', 'lsp' } })
    vim.lsp.buf_attach_client(args.buf, sonalith)
  end,
})
